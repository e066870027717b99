import { apiClient } from './clients.js';
import { paths } from './paths.js';

export const authApi = {
  login: (email, password) =>
    apiClient.post(paths.authLogin(), { email, password }, { withoutToken: true }),
};
