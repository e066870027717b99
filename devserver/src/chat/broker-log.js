// What clients did on the broker (CONNECT, SUBSCRIBE, UNSUBSCRIBE, PUBLISH), in order.
const kMaxEvents = 5000;

export class BrokerLog {
  #events = [];
  #seq = 0;

  add(event) {
    this.#events.push({ seq: ++this.#seq, at: new Date().toISOString(), ...event });
    if (this.#events.length > kMaxEvents) this.#events.shift();
  }

  list() {
    return this.#events;
  }

  clear() {
    this.#events = [];
  }
}
