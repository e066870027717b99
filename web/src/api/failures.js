import { isAxiosError } from 'axios';

// A request that got no answer at all, or an answer in which the server owns up to its own
// fault (status 500 and above): the server could not do its part, whatever was asked of it.
// An answer that refuses the request (400 to 499) is the server's verdict on what was sent.
export function isServerUnreachable(error) {
  if (!isAxiosError(error)) return false;
  const status = error.response?.status;
  return status === undefined || status >= 500;
}
