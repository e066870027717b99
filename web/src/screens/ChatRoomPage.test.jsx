import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { filesApi } from '../api/filesApi.js';
import { roomsApi } from '../api/roomsApi.js';
import { downloadFile } from '../files/downloadFile.js';
import { useRoomChat } from '../realtime/useRoomChat.js';
import { useAuth } from '../session/useAuth.js';
import { ChatRoomPage } from './ChatRoomPage.jsx';

process.env.TZ = 'Asia/Seoul';

vi.mock('../api/roomsApi.js', () => ({ roomsApi: { history: vi.fn() } }));
vi.mock('../api/filesApi.js', () => ({ filesApi: { upload: vi.fn() } }));
vi.mock('../api/profileApi.js', () => ({ profileApi: { avatarBlob: vi.fn(() => new Promise(() => {})) } }));
vi.mock('../session/useAuth.js', () => ({ useAuth: vi.fn() }));
vi.mock('../realtime/useRoomChat.js', () => ({ useRoomChat: vi.fn() }));
vi.mock('../files/downloadFile.js', () => ({ downloadFile: vi.fn() }));

const me = { id: 1, email: 'alice@example.test', displayName: '앨리스', avatarUrl: '' };
let nextId = 1;
const makeMessage = (overrides = {}) => ({
  id: nextId++,
  roomId: 5,
  senderUserId: 2,
  senderDisplayName: '밥',
  senderAvatarUrl: '',
  messageType: 'text',
  body: '안녕',
  sentAt: '2026-03-10T10:00:00+09:00',
  file: null,
  ...overrides,
});
const deferred = () => {
  let resolve;
  const promise = new Promise((res) => (resolve = res));
  return { promise, resolve };
};

// The live channel is faked: it shows the history it is handed, as the real hook does.
let chat;
beforeEach(() => {
  nextId = 1;
  chat = { connected: true, sendMessage: vi.fn() };
  useAuth.mockReturnValue({ user: me, token: 'tok-1' });
  useRoomChat.mockImplementation((roomId, email, token, history) => ({ ...chat, messages: history }));
  roomsApi.history.mockReset().mockResolvedValue({ data: [] });
  filesApi.upload.mockReset();
  downloadFile.mockReset();
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => vi.useRealTimers());

function renderRoom(path = '/rooms/5') {
  const router = createMemoryRouter([{ path: '/rooms/:roomId', element: <ChatRoomPage /> }], {
    initialEntries: [path],
  });
  render(<RouterProvider router={router} />);
  return router;
}
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));
const rows = () => [...document.querySelectorAll('.bubble-row')];

describe('history', () => {
  test('loads the room history and hands it to the live channel', async () => {
    const history = [makeMessage({ body: '첫 메시지' })];
    roomsApi.history.mockResolvedValue({ data: history });
    renderRoom('/rooms/5');
    expect(await screen.findByText('첫 메시지')).toBeInTheDocument();
    expect(roomsApi.history).toHaveBeenCalledWith(5);
    expect(useRoomChat).toHaveBeenLastCalledWith(5, 'alice@example.test', 'tok-1', history);
    await waitFor(() => expect(Element.prototype.scrollIntoView).toHaveBeenCalledWith({ behavior: 'smooth' }));
  });

  test('a room change empties the list and drops a late answer for the old room', async () => {
    const oldRoom = deferred();
    roomsApi.history.mockImplementation((roomId) =>
      roomId === 5 ? oldRoom.promise : Promise.resolve({ data: [makeMessage({ roomId: 6, body: '방 6' })] }),
    );
    const router = renderRoom('/rooms/5');
    await act(() => router.navigate('/rooms/6'));
    expect(await screen.findByText('방 6')).toBeInTheDocument();
    await act(async () => oldRoom.resolve({ data: [makeMessage({ body: '방 5' })] }));
    expect(screen.queryByText('방 5')).toBeNull();
    expect(useRoomChat).toHaveBeenLastCalledWith(6, 'alice@example.test', 'tok-1', [expect.objectContaining({ body: '방 6' })]);
  });

  test('a failed history leaves the list empty and says so; trying again loads it', async () => {
    roomsApi.history.mockRejectedValueOnce(new Error('500'));
    renderRoom();
    const failure = await screen.findByRole('alert');
    expect(failure).toHaveTextContent('대화 내용을 불러오지 못했습니다.');
    expect(rows()).toHaveLength(0);
    roomsApi.history.mockResolvedValueOnce({ data: [makeMessage({ body: '다시 온 글' })] });
    fireEvent.click(within(failure).getByRole('button', { name: '다시 시도' }));
    expect(await screen.findByText('다시 온 글')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(roomsApi.history).toHaveBeenCalledTimes(2);
  });

  test('a failure in one room is not carried into the next', async () => {
    roomsApi.history.mockImplementation((roomId) =>
      roomId === 5 ? Promise.reject(new Error('500')) : Promise.resolve({ data: [] }),
    );
    const router = renderRoom('/rooms/5');
    await screen.findByRole('alert');
    await act(() => router.navigate('/rooms/6'));
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('message list', () => {
  test.each([
    [true, '연결됨'],
    [false, '연결 중...'],
  ])('connected %s reads %s', async (connected, text) => {
    chat.connected = connected;
    renderRoom();
    expect(document.querySelector('.chat-status')).toHaveTextContent(text);
    expect(screen.getByRole('link', { name: '< 목록' })).toHaveAttribute('href', '/rooms');
    await settle();
  });

  test('dividers open each local day, also right after midnight', async () => {
    vi.useFakeTimers({ now: new Date('2026-03-10T12:00:00+09:00'), toFake: ['Date'] });
    roomsApi.history.mockResolvedValue({
      data: [
        makeMessage({ sentAt: '2026-03-01T09:00:00+09:00' }),
        makeMessage({ sentAt: '2026-03-09T23:59:30+09:00' }),
        makeMessage({ sentAt: '2026-03-10T00:00:10+09:00' }),
        makeMessage({ sentAt: '2026-03-10T08:00:00+09:00' }),
        makeMessage({ sentAt: Date.parse('2026-03-10T09:00:00+09:00') }),
      ],
    });
    renderRoom();
    await screen.findAllByText('안녕');
    const labels = [...document.querySelectorAll('.date-divider')].map((d) => d.textContent);
    expect(labels).toEqual([
      new Date(2026, 2, 1).toLocaleDateString('ko-KR', { year: 'numeric', month: 'long', day: 'numeric', weekday: 'short' }),
      '어제',
      '오늘',
    ]);
    const list = document.querySelector('.message-list');
    const order = [...list.children].map((el) => el.className.split(' ')[0]);
    expect(order).toEqual(['date-divider', 'bubble-row', 'date-divider', 'bubble-row', 'date-divider', 'bubble-row', 'bubble-row', 'bubble-row', '']);
  });

  test('own rows carry "mine" and no avatar or name; others show both', async () => {
    roomsApi.history.mockResolvedValue({
      data: [makeMessage({ senderUserId: 1, senderDisplayName: '앨리스', body: '내 글' }), makeMessage({ body: '남의 글' })],
    });
    renderRoom();
    await screen.findByText('내 글');
    const [mine, theirs] = rows();
    for (const el of [mine, mine.querySelector('.bubble-group'), mine.querySelector('.bubble-with-time'), mine.querySelector('.bubble')]) {
      expect(el).toHaveClass('mine');
    }
    expect(mine.querySelector('.avatar')).toBeNull();
    expect(mine.querySelector('.sender')).toBeNull();
    expect(theirs).not.toHaveClass('mine');
    expect(theirs.querySelector('.sender')).toHaveTextContent('밥');
    expect(theirs.querySelector('.avatar-fallback')).toHaveTextContent('밥'.slice(0, 1));
    expect(theirs.querySelector('.avatar').style.width).toBe('32px');
  });

  test('a string id is not the user: strict comparison', async () => {
    roomsApi.history.mockResolvedValue({ data: [makeMessage({ senderUserId: '1', body: '문자열 id' })] });
    renderRoom();
    await screen.findByText('문자열 id');
    expect(rows()[0]).not.toHaveClass('mine');
  });

  test('file bubbles show name and size and download by file id; a file message without a file is text', async () => {
    const file = { id: 77, roomId: 5, fileName: '../보고서 <최종>.pdf', fileSize: 1536, contentType: 'application/pdf', downloadUrl: 'https://evil.example/x' };
    roomsApi.history.mockResolvedValue({
      data: [makeMessage({ messageType: 'file', body: 'x.pdf', file }), makeMessage({ messageType: 'file', body: 'lost.zip', file: null })],
    });
    renderRoom();
    const button = (await screen.findByText('../보고서 <최종>.pdf')).closest('button');
    expect(button).toHaveClass('file-bubble');
    expect(within(button).getByText('📎')).toHaveClass('file-icon');
    expect(within(button).getByText('1.5 KB')).toHaveClass('file-size');
    fireEvent.click(button);
    expect(downloadFile).toHaveBeenCalledWith(77, '../보고서 <최종>.pdf');
    expect(screen.getByText('lost.zip').closest('button')).toBeNull();
  });

  test('a file without a size shows none', async () => {
    const file = { id: 78, roomId: 5, fileName: 'nosize.bin' };
    roomsApi.history.mockResolvedValue({ data: [makeMessage({ messageType: 'file', body: 'nosize.bin', file })] });
    renderRoom();
    const button = (await screen.findByText('nosize.bin')).closest('button');
    expect(button.querySelector('.file-size')).toBeNull();
    expect(button).not.toHaveTextContent('NaN');
  });

  test('text, names and file names are text, never markup; odd fields do not break the list', async () => {
    roomsApi.history.mockResolvedValue({
      data: [
        makeMessage({ body: '<img src=x onerror=alert(1)>', senderDisplayName: '<b>bob</b>' }),
        makeMessage({ body: { nested: true }, senderDisplayName: null, sentAt: null }),
        makeMessage({ body: 'keeps\nline breaks' }),
      ],
    });
    renderRoom();
    expect(await screen.findByText('<img src=x onerror=alert(1)>')).toBeInTheDocument();
    expect(screen.getByText('<b>bob</b>')).toBeInTheDocument();
    expect(document.querySelector('.message-list img, .message-list b')).toBeNull();
    expect(rows()[1].querySelector('.message-time').textContent).toBe('');
    expect(rows()[2].querySelector('.bubble').textContent).toBe('keeps\nline breaks');
  });
});

describe('composer', () => {
  const textArea = () => screen.getByPlaceholderText('메시지 입력 (Shift+Enter로 줄바꿈)');
  const type = (value) => fireEvent.change(textArea(), { target: { value } });

  test.each([
    ['Enter sends the trimmed text and empties the field', { key: 'Enter' }, '  안녕하세요 \n', ['안녕하세요'], '', true],
    ['Shift+Enter keeps the line break for the browser', { key: 'Enter', shiftKey: true }, '첫 줄', [], '첫 줄', false],
    ['Enter that ends a composition only commits it', { key: 'Enter', isComposing: true }, '한', [], '한', false],
    ['Enter with the composition key code only commits it', { key: 'Enter', keyCode: 229 }, '글', [], '글', false],
    ['blanks send nothing and stay, without a line break', { key: 'Enter' }, '   \n ', [], '   \n ', true],
    ['other keys do nothing', { key: 'a' }, 'ab', [], 'ab', false],
  ])('%s', async (_, key, text, sent, left, prevented) => {
    renderRoom();
    type(text);
    const notPrevented = fireEvent.keyDown(textArea(), key);
    expect(chat.sendMessage.mock.calls.map(([t]) => t)).toEqual(sent);
    expect(textArea().value).toBe(left);
    expect(notPrevented).toBe(!prevented);
    await settle();
  });

  test('the send button submits and is never disabled', async () => {
    chat.connected = false;
    renderRoom();
    const send = screen.getByRole('button', { name: '전송' });
    expect(send).toBeEnabled();
    type(' 버튼으로 ');
    fireEvent.click(send);
    expect(chat.sendMessage).toHaveBeenCalledWith('버튼으로');
    expect(textArea().value).toBe('');
    await settle();
  });

  test.each([
    [36, '36px'],
    [120, '120px'],
    [400, '120px'],
  ])('a content height of %d gives a field of %s', async (contentHeight, height) => {
    renderRoom();
    Object.defineProperty(textArea(), 'scrollHeight', { configurable: true, value: contentHeight });
    type('여러 줄\n\n\n');
    expect(textArea().style.height).toBe(height);
    expect(textArea()).toHaveAttribute('rows', '1');
    await settle();
  });
});

describe('upload', () => {
  const fileInput = () => document.querySelector('.composer input[type="file"]');
  const attach = () => screen.getByTitle('파일 첨부');
  const choose = (file) => fireEvent.change(fileInput(), { target: { files: [file] } });
  const doc = new File(['hello'], 'doc.txt', { type: 'text/plain' });

  test('runs with a busy attach button and shows nothing on success', async () => {
    const pending = deferred();
    filesApi.upload.mockReturnValueOnce(pending.promise);
    renderRoom();
    expect(attach()).toHaveTextContent('📎');
    expect(attach()).toHaveAttribute('type', 'button');
    choose(doc);
    expect(filesApi.upload).toHaveBeenCalledWith(5, doc);
    expect(attach()).toHaveTextContent('...');
    expect(attach()).toBeDisabled();
    await act(async () => pending.resolve({ data: {} }));
    expect(attach()).toHaveTextContent('📎');
    expect(attach()).toBeEnabled();
    expect(document.querySelector('.error')).toBeNull();
  });

  test('a failure shows its text above the composer until the next upload starts', async () => {
    filesApi.upload.mockRejectedValueOnce(Object.assign(new Error('413'), { response: { status: 413 } }));
    renderRoom();
    choose(doc);
    const error = await screen.findByText('파일 업로드에 실패했습니다 (최대 20MB).');
    expect(error).toHaveClass('error');
    expect(error.nextElementSibling).toHaveClass('composer');
    const pending = deferred();
    filesApi.upload.mockReturnValueOnce(pending.promise);
    choose(doc);
    expect(screen.queryByText('파일 업로드에 실패했습니다 (최대 20MB).')).toBeNull();
    await act(async () => pending.resolve({}));
  });

  test('the attach button opens the chooser, and the same file can be chosen twice', async () => {
    filesApi.upload.mockResolvedValue({});
    renderRoom();
    const opened = vi.fn();
    fileInput().addEventListener('click', opened);
    fireEvent.click(attach());
    expect(opened).toHaveBeenCalled();
    choose(doc);
    expect(fileInput().value).toBe('');
    await settle();
    choose(doc);
    await settle();
    expect(filesApi.upload).toHaveBeenCalledTimes(2);
  });
});
