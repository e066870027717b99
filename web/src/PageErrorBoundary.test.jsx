import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';
import { PageErrorBoundary, RENDER_FAULT_TITLE } from './PageErrorBoundary.jsx';

function Faulty() {
  throw new Error('a record the screen cannot draw');
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

function renderFault() {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const reload = vi.fn();
  const loadLogin = vi.fn();
  render(
    <PageErrorBoundary reload={reload} loadLogin={loadLogin}>
      <Faulty />
    </PageErrorBoundary>,
  );
  return { reload, loadLogin };
}

test('children without a fault are shown as they are', () => {
  render(
    <PageErrorBoundary>
      <p>화면</p>
    </PageErrorBoundary>,
  );
  expect(screen.getByText('화면')).toBeInTheDocument();
  expect(screen.queryByRole('alert')).toBeNull();
});

test('a render fault shows a way out instead of an empty window: reload', () => {
  const { reload, loadLogin } = renderFault();
  expect(screen.getByRole('alert')).toHaveTextContent(RENDER_FAULT_TITLE);
  fireEvent.click(screen.getByRole('button', { name: '다시 불러오기' }));
  expect(reload).toHaveBeenCalledTimes(1);
  expect(loadLogin).not.toHaveBeenCalled();
});

test('signing out from the fault screen drops the stored session, keeps the settings, loads the login', () => {
  for (const key of ['accessToken', 'user', 'serverUrl', 'themePreference', 'expandedRoomIds']) {
    localStorage.setItem(key, 'x');
  }
  const { reload, loadLogin } = renderFault();
  fireEvent.click(screen.getByRole('button', { name: '로그아웃' }));
  expect(loadLogin).toHaveBeenCalledTimes(1);
  expect(reload).not.toHaveBeenCalled();
  expect(Object.keys(localStorage).sort()).toEqual(['expandedRoomIds', 'themePreference']);
});
