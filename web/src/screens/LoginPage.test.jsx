import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, describe, expect, test } from 'vitest';
import { apiClient, directoryClient } from '../api/clients.js';
import { AuthProvider } from '../session/AuthProvider.jsx';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { LoginPage } from './LoginPage.jsx';

const user = { id: 1, email: 'ann@example.com', displayName: 'Ann' };

function renderLogin() {
  // The session rule reads the document's own path, which a memory router does not move.
  window.history.replaceState(null, '', '/login');
  render(
    <MemoryRouter initialEntries={['/login']}>
      <AuthProvider>
        <Routes>
          <Route path="/login" element={<LoginPage />} />
          <Route path="/rooms" element={<p>rooms screen</p>} />
        </Routes>
      </AuthProvider>
    </MemoryRouter>,
  );
}

async function fillAndSubmit() {
  const typist = userEvent.setup({ delay: null });
  await typist.type(screen.getByLabelText('이메일'), 'ann@example.com');
  await typist.type(screen.getByLabelText('비밀번호'), 'secret');
  await typist.click(screen.getByRole('button'));
}

function serverAnswers(signInAnswer) {
  directoryClient.defaults.adapter = fakeAdapter(() => ({ status: 404 })).adapter;
  apiClient.defaults.adapter = fakeAdapter(signInAnswer).adapter;
}

afterEach(() => {
  window.history.replaceState(null, '', '/');
  delete directoryClient.defaults.adapter;
  delete apiClient.defaults.adapter;
  localStorage.clear();
});

describe('LoginPage', () => {
  test('shows the heading, the two fields and the button', () => {
    renderLogin();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Kelvo Messenger');
    expect(screen.getByLabelText('이메일')).toHaveAttribute('type', 'email');
    expect(screen.getByLabelText('비밀번호')).toHaveAttribute('type', 'password');
    expect(screen.getByRole('button')).toHaveTextContent('로그인');
  });

  test('is busy while the sign-in runs, then moves to the rooms', async () => {
    let answer;
    serverAnswers(() => new Promise((resolve) => (answer = resolve)));
    renderLogin();
    await fillAndSubmit();
    expect(screen.getByRole('button')).toHaveTextContent('로그인 중...');
    expect(screen.getByRole('button')).toBeDisabled();
    answer({ data: { accessToken: 'tok', user } });
    expect(await screen.findByText('rooms screen', undefined, { timeout: 5000 })).toBeInTheDocument();
  });

  const REFUSED = '로그인에 실패했습니다. 이메일/비밀번호를 확인하세요.';
  const UNREACHABLE = '서버에 연결할 수 없습니다. 잠시 후 다시 시도하세요.';
  test.each([
    ['refused credentials', () => ({ status: 401 }), REFUSED],
    ['a refused request', () => ({ status: 400 }), REFUSED],
    ['an answer without a token', () => ({ data: { accessToken: '' } }), REFUSED],
    ['a server error', () => ({ status: 500 }), UNREACHABLE],
    ['a gateway that finds no server', () => ({ status: 502 }), UNREACHABLE],
    ['no answer', () => 'network', UNREACHABLE],
  ])('%s shows its own text', async (_, answer, text) => {
    serverAnswers(answer);
    renderLogin();
    await fillAndSubmit();
    expect(await screen.findByText(text, undefined, { timeout: 5000 })).toHaveClass('error');
  });

  test('a failure shows its text in the form above the button and keeps the fields', async () => {
    serverAnswers(() => ({ status: 401 }));
    renderLogin();
    await fillAndSubmit();
    const error = await screen.findByText('로그인에 실패했습니다. 이메일/비밀번호를 확인하세요.', undefined, { timeout: 5000 });
    expect(error).toHaveClass('error');
    expect(error.nextElementSibling).toBe(screen.getByRole('button'));
    expect(screen.getByRole('button')).toHaveTextContent('로그인');
    expect(screen.getByLabelText('이메일')).toHaveValue('ann@example.com');
    expect(screen.getByLabelText('비밀번호')).toHaveValue('secret');
  });
});
