import { directoryClient } from './clients.js';
import { paths } from './paths.js';

export const directoryApi = {
  resolve: (email) => directoryClient.get(paths.directoryResolve(), { params: { email } }),
};
