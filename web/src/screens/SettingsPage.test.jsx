import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { profileApi } from '../api/profileApi.js';
import { useAuth } from '../session/useAuth.js';
import { ThemeProvider } from '../theme/ThemeProvider.jsx';
import { SettingsPage } from './SettingsPage.jsx';

vi.mock('../api/profileApi.js', () => ({
  profileApi: {
    avatarBlob: vi.fn(() => new Promise(() => {})),
    uploadAvatar: vi.fn(),
    updateProfile: vi.fn(),
    changePassword: vi.fn(),
  },
}));
vi.mock('../session/useAuth.js', () => ({ useAuth: vi.fn() }));

const user = { id: 1, email: 'alice@example.test', displayName: '앨리스', avatarUrl: '' };
const httpError = (status) => Object.assign(new Error(`status ${status}`), { response: { status } });
const deferred = () => {
  let resolve;
  const promise = new Promise((res) => (resolve = res));
  return { promise, resolve };
};

let updateUser;
beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute('data-theme');
  updateUser = vi.fn();
  useAuth.mockReturnValue({ user, updateUser });
  for (const fn of Object.values(profileApi)) fn.mockClear();
});

function renderSettings() {
  return render(
    <ThemeProvider>
      <MemoryRouter>
        <SettingsPage />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

test('renders nothing without a user', () => {
  useAuth.mockReturnValue({ user: null, updateUser });
  const { container } = renderSettings();
  expect(container).toBeEmptyDOMElement();
});

test('lays out the header and the three sections', () => {
  renderSettings();
  expect(screen.getByRole('link', { name: '< 목록' })).toHaveAttribute('href', '/rooms');
  expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('환경설정');
  const headings = screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent);
  expect(headings).toEqual(['프로필', '비밀번호 변경', '화면 테마']);
  expect(screen.getByText('앨').style.width).toBe('64px');
});

describe('password form', () => {
  const fill = (current, next, confirm) => {
    fireEvent.change(screen.getByLabelText('현재 비밀번호'), { target: { value: current } });
    fireEvent.change(screen.getByLabelText('새 비밀번호'), { target: { value: next } });
    fireEvent.change(screen.getByLabelText('새 비밀번호 확인'), { target: { value: confirm } });
  };
  const values = () =>
    ['현재 비밀번호', '새 비밀번호', '새 비밀번호 확인'].map((label) => screen.getByLabelText(label).value);
  const section = () => screen.getByRole('heading', { name: '비밀번호 변경' }).parentElement;

  // The form's own constraints stop short inputs in a browser; submitting the form directly
  // reaches the page's checks as a script or an older engine would.
  test.each([
    ['too short, even when the confirmation differs', ['old1', 'abc', 'xyz'], null, 'error', '새 비밀번호는 4자 이상이어야 합니다.', false],
    ['mismatch', ['old1', 'abcd', 'abce'], null, 'error', '새 비밀번호가 일치하지 않습니다.', false],
    ['wrong current password (401)', ['bad', 'abcd', 'abcd'], () => Promise.reject(httpError(401)), 'error', '현재 비밀번호가 일치하지 않습니다.', true],
    ['other refusal', ['old1', 'abcd', 'abcd'], () => Promise.reject(httpError(500)), 'error', '비밀번호 변경에 실패했습니다.', true],
    ['no answer at all', ['old1', 'abcd', 'abcd'], () => Promise.reject(new Error('Network Error')), 'error', '비밀번호 변경에 실패했습니다.', true],
    ['success', ['old1', 'abcd', 'abcd'], () => Promise.resolve({ status: 204 }), 'settings-hint', '비밀번호가 변경되었습니다.', true],
  ])('%s', async (_, [current, next, confirm], answer, className, text, requested) => {
    profileApi.changePassword.mockImplementation(answer ?? (() => Promise.reject(new Error('unexpected'))));
    renderSettings();
    fill(current, next, confirm);
    fireEvent.submit(screen.getByRole('button', { name: '변경' }).closest('form'));
    const message = await within(section()).findByText(text);
    expect(message).toHaveClass(className);
    expect(message.tagName).toBe('P');
    if (requested) expect(profileApi.changePassword).toHaveBeenCalledWith(current, next);
    else expect(profileApi.changePassword).not.toHaveBeenCalled();
    expect(values()).toEqual(className === 'settings-hint' ? ['', '', ''] : [current, next, confirm]);
    expect(updateUser).not.toHaveBeenCalled();
  });

  test('the button is disabled while the change runs, and the next submit clears the old outcome', async () => {
    const pending = deferred();
    profileApi.changePassword.mockReturnValueOnce(pending.promise);
    renderSettings();
    fill('old1', 'abcd', 'abcd');
    fireEvent.submit(section().querySelector('form'));
    expect(screen.getByRole('button', { name: '변경' })).toBeDisabled();
    await act(async () => pending.resolve({ status: 200 }));
    expect(screen.getByRole('button', { name: '변경' })).toBeEnabled();
    expect(screen.getByText('비밀번호가 변경되었습니다.')).toBeInTheDocument();
    fill('old1', 'abcd', 'abce');
    fireEvent.submit(section().querySelector('form'));
    expect(screen.queryByText('비밀번호가 변경되었습니다.')).toBeNull();
    expect(screen.getByText('새 비밀번호가 일치하지 않습니다.')).toBeInTheDocument();
  });

  test('the inputs carry the browser constraints', () => {
    renderSettings();
    for (const label of ['현재 비밀번호', '새 비밀번호', '새 비밀번호 확인']) {
      expect(screen.getByLabelText(label)).toBeRequired();
      expect(screen.getByLabelText(label)).toHaveAttribute('type', 'password');
    }
    expect(screen.getByLabelText('새 비밀번호')).toHaveAttribute('minlength', '4');
    expect(screen.getByLabelText('새 비밀번호 확인')).toHaveAttribute('minlength', '4');
  });
});

describe('display name', () => {
  const input = () => screen.getByLabelText('대화명');
  const save = () => screen.getByRole('button', { name: '저장' });
  const type = (value) => fireEvent.change(input(), { target: { value } });

  test.each([
    ['the current name', '앨리스', true],
    ['the current name with spaces around it', '  앨리스 ', true],
    ['another name', '앨리스2', false],
    ['only spaces', '   ', false],
  ])('"저장" with %s: disabled %s', (_, value, disabled) => {
    renderSettings();
    type(value);
    expect(save().disabled).toBe(disabled);
  });

  test('only spaces send nothing and keep the earlier outcome line', async () => {
    profileApi.updateProfile.mockResolvedValueOnce({ data: { ...user, displayName: '새이름' } });
    renderSettings();
    type('새이름');
    fireEvent.click(save());
    expect(await screen.findByText('대화명이 변경되었습니다.')).toHaveClass('settings-hint');
    type('   ');
    fireEvent.click(save());
    expect(profileApi.updateProfile).toHaveBeenCalledTimes(1);
    expect(screen.getByText('대화명이 변경되었습니다.')).toBeInTheDocument();
  });

  test('a saved name is trimmed, stored in the session, and the input keeps what was typed', async () => {
    const answered = { ...user, displayName: '밥' };
    profileApi.updateProfile.mockResolvedValueOnce({ data: answered });
    renderSettings();
    type('  밥  ');
    fireEvent.click(save());
    expect(profileApi.updateProfile).toHaveBeenCalledWith('밥');
    expect(save()).toBeDisabled();
    expect(await screen.findByText('대화명이 변경되었습니다.')).toBeInTheDocument();
    expect(updateUser).toHaveBeenCalledWith(answered);
    expect(input().value).toBe('  밥  ');
  });

  test.each([
    ['a refusal', () => Promise.reject(httpError(500))],
    ['an answer that is not a user', () => Promise.resolve({ data: '<html>proxy error</html>' })],
    ['a user without a display name', () => Promise.resolve({ data: { id: 1, email: 'alice@example.test' } })],
  ])('%s shows the failure and stores nothing', async (_, answer) => {
    profileApi.updateProfile.mockImplementationOnce(answer);
    renderSettings();
    type('밥');
    fireEvent.click(save());
    expect(await screen.findByText('대화명 변경에 실패했습니다.')).toHaveClass('settings-hint');
    expect(updateUser).not.toHaveBeenCalled();
    expect(save()).toBeEnabled();
  });
});

describe('picture', () => {
  const fileInput = () => document.querySelector('input[type="file"]');
  const choose = (file) => fireEvent.change(fileInput(), { target: { files: [file] } });
  const png = new File(['png'], 'me.png', { type: 'image/png' });

  test('uploads the chosen file with a busy button and stores the answered user', async () => {
    const pending = deferred();
    const answered = { ...user, avatarUrl: '/avatars/1-2.png' };
    profileApi.uploadAvatar.mockReturnValueOnce(pending.promise);
    renderSettings();
    expect(fileInput()).toHaveAttribute('accept', 'image/*');
    choose(png);
    expect(profileApi.uploadAvatar).toHaveBeenCalledWith(png);
    expect(screen.getByRole('button', { name: '업로드 중...' })).toBeDisabled();
    await act(async () => pending.resolve({ data: answered }));
    expect(updateUser).toHaveBeenCalledWith(answered);
    expect(screen.getByRole('button', { name: '사진 변경' })).toBeEnabled();
  });

  test.each([
    ['a refusal', () => Promise.reject(httpError(413))],
    ['an answer that is not a user', () => Promise.resolve({ data: [] })],
  ])('%s shows the failure under the button and stores nothing', async (_, answer) => {
    profileApi.uploadAvatar.mockImplementationOnce(answer);
    renderSettings();
    choose(png);
    const error = await screen.findByText('이미지 업로드에 실패했습니다 (이미지 파일만, 최대 5MB).');
    expect(error).toHaveClass('error');
    expect(error.parentElement).toContainElement(screen.getByRole('button', { name: '사진 변경' }));
    expect(updateUser).not.toHaveBeenCalled();
  });

  test('the input is cleared after each choice, so the same file uploads twice', async () => {
    profileApi.uploadAvatar.mockResolvedValue({ data: user });
    renderSettings();
    const clicked = vi.fn();
    fileInput().addEventListener('click', clicked);
    fireEvent.click(screen.getByRole('button', { name: '사진 변경' }));
    expect(clicked).toHaveBeenCalled();
    choose(png);
    expect(fileInput().value).toBe('');
    await screen.findByRole('button', { name: '사진 변경' });
    choose(png);
    expect(profileApi.uploadAvatar).toHaveBeenCalledTimes(2);
    await act(async () => {});
  });
});

describe('theme buttons', () => {
  const buttons = () => [...document.querySelectorAll('.theme-options button')];

  test('show the choices in order and mark the stored one', () => {
    localStorage.setItem('themePreference', 'light');
    renderSettings();
    expect(buttons().map((b) => b.textContent)).toEqual(['시스템 설정', '라이트', '다크']);
    expect(buttons().map((b) => b.className)).toEqual(['theme-option', 'theme-option active', 'theme-option']);
  });

  test('a click applies, stores and marks the choice at once', () => {
    renderSettings();
    fireEvent.click(screen.getByRole('button', { name: '다크' }));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(localStorage.getItem('themePreference')).toBe('dark');
    expect(screen.getByRole('button', { name: '다크' })).toHaveClass('active');
    fireEvent.click(screen.getByRole('button', { name: '시스템 설정' }));
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
    expect(localStorage.getItem('themePreference')).toBe('system');
  });

  test('an unknown stored value marks no button', () => {
    localStorage.setItem('themePreference', 'sepia');
    renderSettings();
    expect(document.querySelectorAll('.theme-option.active')).toHaveLength(0);
  });
});
