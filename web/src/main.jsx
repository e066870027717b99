import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App.jsx';
import { PageErrorBoundary } from './PageErrorBoundary.jsx';
import { endSessionWhenRefused } from './routes/sessionEnd.js';
import './styles.css';

// For the page's life, whatever the screens do: even a screen that failed to draw.
endSessionWhenRefused();

createRoot(document.getElementById('root')).render(
  <StrictMode>
    <PageErrorBoundary>
      <App />
    </PageErrorBoundary>
  </StrictMode>,
);
