// What reached the API, for tests that check which requests carried which token.
const kMaxEntries = 5000;

export class RequestLog {
  #entries = [];
  #seq = 0;

  record({ method, path, query, token, hasAuthorization, origin }) {
    const entry = {
      seq: ++this.#seq,
      method,
      path,
      query,
      authorization: hasAuthorization,
      token,
      origin: origin ?? null,
      status: null,
    };
    this.#entries.push(entry);
    if (this.#entries.length > kMaxEntries) this.#entries.shift();
    return entry;
  }

  list() {
    return this.#entries;
  }

  clear() {
    this.#entries = [];
  }
}
