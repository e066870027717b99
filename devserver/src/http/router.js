// Method + path routing with named, decimal-only id segments, e.g. '/api/rooms/:roomId/files'.
export class Router {
  #routes = [];

  add(method, template, handler) {
    const names = [];
    const source = template.replace(/:([A-Za-z]+)/g, (_, name) => {
      names.push(name);
      return '(\\d{1,15})';
    });
    this.#routes.push({ method, pattern: new RegExp(`^${source}$`), names, handler });
    return this;
  }

  // Returns { handler, params } for a match, { methodMismatch: true } when only the method
  // differs, or null.
  match(method, path) {
    let pathMatched = false;
    for (const route of this.#routes) {
      const found = route.pattern.exec(path);
      if (!found) continue;
      pathMatched = true;
      if (route.method !== method && !(route.method === 'GET' && method === 'HEAD')) continue;
      const params = {};
      route.names.forEach((name, index) => { params[name] = Number(found[index + 1]); });
      return { handler: route.handler, params };
    }
    return pathMatched ? { methodMismatch: true } : null;
  }
}
