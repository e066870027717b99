import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Without test globals Testing Library cannot register its own cleanup.
afterEach(cleanup);

// findBy and waitFor give up after this long; a shared, busy machine can take more than the
// library's one second to render a screen.
configure({ asyncUtilTimeout: 5000 });
