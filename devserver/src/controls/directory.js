// Per-address directory answers set by tests: { status, serverUrl? }.
export class DirectoryAnswers {
  #answers = new Map();

  set(email, { status = 200, serverUrl }) {
    if (!(status === 200 || (Number.isInteger(status) && status >= 400 && status <= 599))) {
      throw new Error('status must be 200 or an error status');
    }
    if (serverUrl !== undefined && typeof serverUrl !== 'string') throw new Error('serverUrl must be a string');
    this.#answers.set(String(email).toLowerCase(), { status, serverUrl });
  }

  remove(email) {
    this.#answers.delete(String(email).toLowerCase());
  }

  clear() {
    this.#answers.clear();
  }

  answerFor(email) {
    return this.#answers.get(String(email).toLowerCase()) ?? null;
  }
}
