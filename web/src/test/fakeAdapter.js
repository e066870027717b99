import { AxiosError } from 'axios';

// A stand-in for the network under an Axios client: `answer(config)` returns
// { status, data } or the string 'network' for a failure without an answer. Every request's
// config is recorded in `requests`, in order.
export function fakeAdapter(answer) {
  const requests = [];
  const adapter = async (config) => {
    requests.push(config);
    const result = await answer(config);
    if (result === 'network') {
      throw new AxiosError('Network Error', AxiosError.ERR_NETWORK, config, {});
    }
    const response = {
      data: result?.data ?? null,
      status: result?.status ?? 200,
      statusText: '',
      headers: {},
      config,
      request: {},
    };
    if (response.status >= 200 && response.status < 300) return response;
    throw new AxiosError(
      `Request failed with status code ${response.status}`,
      AxiosError.ERR_BAD_REQUEST,
      config,
      {},
      response,
    );
  };
  return { adapter, requests };
}
