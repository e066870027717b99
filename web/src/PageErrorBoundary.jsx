import { Component } from 'react';
import { clearStoredSession } from './api/storedSession.js';
import { loadLoginDocument } from './routes/sessionEnd.js';

export const RENDER_FAULT_TITLE = '화면을 표시하지 못했습니다.';
export const RENDER_FAULT_HINT = '다시 불러오거나, 로그아웃한 뒤 다시 로그인해 주세요.';

// Both ways out load the page anew, so nothing of the faulty screen's state survives; signing
// out also drops a stored session that may be what the screens could not show.
const reloadDocument = () => globalThis.location.reload();

// A fault while drawing a screen would otherwise leave the window empty, and, when it comes
// from stored data, empty again at every start. How a document is loaded is a property so that
// the boundary runs outside a browser too.
export class PageErrorBoundary extends Component {
  constructor(props) {
    super(props);
    this.state = { failed: false };
  }

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const { reload = reloadDocument, loadLogin = loadLoginDocument } = this.props;
    const signOut = () => {
      clearStoredSession();
      loadLogin();
    };
    return (
      <div className="center-page" role="alert">
        <div className="card">
          <h1>{RENDER_FAULT_TITLE}</h1>
          <p>{RENDER_FAULT_HINT}</p>
          <button type="button" onClick={reload}>
            다시 불러오기
          </button>
          <button type="button" onClick={signOut}>
            로그아웃
          </button>
        </div>
      </div>
    );
  }
}
