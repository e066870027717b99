import axios from 'axios';
import { DEFAULT_API_BASE_URL, DIRECTORY_BASE_URL } from './builtinEndpoints.js';
import { installSessionRules } from './sessionRules.js';
import { restoreStoredServer } from './storedServer.js';

// The messaging server: every REST operation but the directory lookup. Its base URL is the
// API base URL in use (see endpoints.js).
export const apiClient = installSessionRules(axios.create({ baseURL: DEFAULT_API_BASE_URL }));

// The directory service: no token, no session rules.
export const directoryClient = axios.create({ baseURL: DIRECTORY_BASE_URL });

// Here, where the client is made, so that no request and no connection can go out before a
// stored session's server is in use, whichever module is loaded first.
restoreStoredServer(apiClient);
