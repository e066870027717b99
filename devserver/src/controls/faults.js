// Test-made failures and delays of endpoints, matched by method and path pattern
// ("*" in a pattern matches any run of characters, the method "*" any method).
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function patternToRegExp(pattern) {
  const source = pattern.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.*');
  return new RegExp(`^${source}$`);
}

export class Faults {
  #rules = [];
  #nextId = 1;

  add({ method = '*', path, status, delayMs, count, body }) {
    if (typeof path !== 'string' || path === '') throw new Error('a fault needs a path pattern');
    if (status === undefined && delayMs === undefined) throw new Error('a fault needs a status or a delayMs');
    if (status !== undefined && !(Number.isInteger(status) && status >= 200 && status <= 599)) {
      throw new Error('status must be an HTTP status');
    }
    if (delayMs !== undefined && !(Number.isFinite(delayMs) && delayMs >= 0)) throw new Error('delayMs must be >= 0');
    if (count !== undefined && !(Number.isInteger(count) && count > 0)) throw new Error('count must be a positive integer');
    const rule = {
      id: this.#nextId++,
      method: String(method).toUpperCase(),
      path,
      pattern: patternToRegExp(path),
      status,
      delayMs,
      remaining: count ?? Infinity,
      body,
    };
    this.#rules.push(rule);
    return rule.id;
  }

  clear() {
    this.#rules = [];
  }

  // The first live rule for this request, used up by one; null when none applies.
  take(method, path) {
    const rule = this.#rules.find((r) => (r.method === '*' || r.method === method) && r.pattern.test(path));
    if (!rule) return null;
    rule.remaining -= 1;
    if (rule.remaining <= 0) this.#rules = this.#rules.filter((r) => r !== rule);
    return rule;
  }

  // Waits out a rule's delay; answers true when the rule also decided the answer.
  static async apply(rule, res) {
    if (rule.delayMs) await sleep(rule.delayMs);
    if (rule.status === undefined) return false;
    const text = JSON.stringify(rule.body ?? { error: 'injected failure' });
    res.writeHead(rule.status, { 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' });
    res.end(text);
    return true;
  }
}
