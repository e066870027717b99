// A failure that the dispatcher turns into a JSON answer with that status.
export class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}
