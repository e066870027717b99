export { AuthProvider } from './AuthProvider.jsx';
export { useAuth } from './useAuth.js';
