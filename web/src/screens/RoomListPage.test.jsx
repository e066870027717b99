import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { roomsApi } from '../api/roomsApi.js';
import { useNotifications } from '../notifications/NotificationsProvider.jsx';
import { useAuth } from '../session/useAuth.js';
import { RoomListPage } from './RoomListPage.jsx';

vi.mock('../api/roomsApi.js', () => ({ roomsApi: { myRooms: vi.fn(), members: vi.fn() } }));
vi.mock('../api/profileApi.js', () => ({ profileApi: { avatarBlob: vi.fn(() => new Promise(() => {})) } }));
vi.mock('../session/useAuth.js', () => ({ useAuth: vi.fn() }));
vi.mock('../notifications/NotificationsProvider.jsx', () => ({ useNotifications: vi.fn() }));

const user = { id: 1, email: 'alice@example.test', displayName: '앨리스', avatarUrl: '' };
const rooms = [
  { id: 12, name: '개발팀', description: '매일 10시 회의' },
  { id: 3, name: '잡담', description: '' },
  { id: 7, name: 'Ops' },
];
const deferred = () => {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
};
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

let logout;
beforeEach(() => {
  localStorage.clear();
  logout = vi.fn();
  useAuth.mockReturnValue({ user, logout });
  useNotifications.mockReturnValue({ unreadRoomIds: new Set() });
  roomsApi.myRooms.mockReset().mockResolvedValue({ data: rooms });
  roomsApi.members.mockReset().mockResolvedValue({ data: [] });
});

function renderList() {
  return render(
    <MemoryRouter initialEntries={['/rooms']}>
      <Routes>
        <Route path="/rooms" element={<RoomListPage />} />
        <Route path="/rooms/:roomId" element={<p>room screen</p>} />
        <Route path="/login" element={<p>login screen</p>} />
      </Routes>
    </MemoryRouter>,
  );
}
const rowOf = (name) => screen.getByText(name).closest('li');

describe('room list', () => {
  test('shows the rooms in server order, descriptions only where present', async () => {
    const { container } = renderList();
    await screen.findByText('개발팀');
    const names = [...container.querySelectorAll('.room-name')].map((el) => el.textContent);
    expect(names).toEqual(['개발팀', '잡담', 'Ops']);
    const descriptions = [...container.querySelectorAll('.room-desc')].map((el) => el.textContent);
    expect(descriptions).toEqual(['매일 10시 회의']);
    expect(screen.getByText('개발팀').closest('a')).toHaveAttribute('href', '/rooms/12');
    expect(screen.queryByText('참여 중인 대화방이 없습니다.')).toBeNull();
  });

  test('greets with the display name directly followed by the title', async () => {
    renderList();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('앨리스님의 대화방');
    const settings = screen.getByTitle('환경설정');
    expect(settings).toHaveAttribute('href', '/settings');
    expect(settings).toHaveClass('settings-link');
    expect(within(settings).getByText('앨').style.width).toBe('28px');
    await settle();
  });

  test('an empty answer shows the empty text once loading has ended', async () => {
    const pending = deferred();
    roomsApi.myRooms.mockReturnValue(pending.promise);
    renderList();
    expect(screen.queryByText('참여 중인 대화방이 없습니다.')).toBeNull();
    pending.resolve({ data: [] });
    expect(await screen.findByText('참여 중인 대화방이 없습니다.')).toHaveClass('empty');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  test('a failed request says so instead of "no rooms", and trying again loads the list', async () => {
    roomsApi.myRooms.mockRejectedValueOnce(new Error('500'));
    renderList();
    const failure = await screen.findByRole('alert');
    expect(failure).toHaveTextContent('대화방 목록을 불러오지 못했습니다.');
    expect(failure).toHaveClass('error');
    expect(screen.queryByText('참여 중인 대화방이 없습니다.')).toBeNull();
    expect(document.querySelectorAll('.room-row')).toHaveLength(0);
    fireEvent.click(within(failure).getByRole('button', { name: '다시 시도' }));
    expect(await screen.findByText('개발팀')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(roomsApi.myRooms).toHaveBeenCalledTimes(2);
  });

  test('marks unread rooms with a dot on the name line', async () => {
    useNotifications.mockReturnValue({ unreadRoomIds: new Set([3]) });
    renderList();
    await screen.findByText('잡담');
    const dots = document.querySelectorAll('.unread-dot');
    expect(dots).toHaveLength(1);
    expect(dots[0].parentElement).toBe(screen.getByText('잡담'));
  });

  test('sign-out ends the session and goes to the login screen', async () => {
    renderList();
    fireEvent.click(screen.getByRole('button', { name: '로그아웃' }));
    expect(logout).toHaveBeenCalledTimes(1);
    expect(await screen.findByText('login screen')).toBeInTheDocument();
  });
});

describe('member list of a row', () => {
  test('unfolding loads once; folding and unfolding again asks nothing', async () => {
    roomsApi.members.mockResolvedValue({ data: [{ userId: 2, displayName: '밥' }, { userId: 1, displayName: '앨리스' }] });
    renderList();
    await screen.findByText('개발팀');
    const toggle = within(rowOf('개발팀')).getByTitle('참여 회원 보기');
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    expect(toggle).toHaveTextContent('▼');
    fireEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-expanded', 'true');
    expect(toggle).toHaveTextContent('▲');
    expect(within(rowOf('개발팀')).getByText('불러오는 중...')).toHaveClass('empty');
    const members = await within(rowOf('개발팀')).findByText('밥');
    expect([...members.parentElement.children].map((li) => li.textContent)).toEqual(['밥', '앨리스']);
    fireEvent.click(toggle);
    expect(within(rowOf('개발팀')).queryByText('밥')).toBeNull();
    fireEvent.click(toggle);
    expect(within(rowOf('개발팀')).getByText('밥')).toBeInTheDocument();
    expect(roomsApi.members).toHaveBeenCalledTimes(1);
    expect(roomsApi.members).toHaveBeenCalledWith(12);
    expect(screen.queryByText('room screen')).toBeNull();
  });

  test('folding while the list is still loading does not ask twice', async () => {
    const pending = deferred();
    roomsApi.members.mockReturnValue(pending.promise);
    renderList();
    await screen.findByText('Ops');
    const toggle = within(rowOf('Ops')).getByRole('button');
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    fireEvent.click(toggle);
    pending.resolve({ data: [{ userId: 9, displayName: '캐럴' }] });
    expect(await screen.findByText('캐럴')).toBeInTheDocument();
    expect(roomsApi.members).toHaveBeenCalledTimes(1);
  });

  test('an empty list shows that there are no members', async () => {
    renderList();
    await screen.findByText('잡담');
    fireEvent.click(within(rowOf('잡담')).getByRole('button'));
    expect(await within(rowOf('잡담')).findByText('참여 회원이 없습니다.')).toHaveClass('empty');
  });

  test('a failed request says so instead of "no members", and trying again loads them', async () => {
    roomsApi.members.mockRejectedValueOnce(new Error('500')).mockResolvedValueOnce({ data: [{ userId: 2, displayName: '밥' }] });
    renderList();
    await screen.findByText('잡담');
    fireEvent.click(within(rowOf('잡담')).getByTitle('참여 회원 보기'));
    const failure = await within(rowOf('잡담')).findByRole('alert');
    expect(failure).toHaveTextContent('참여 회원 목록을 불러오지 못했습니다.');
    expect(within(rowOf('잡담')).queryByText('참여 회원이 없습니다.')).toBeNull();
    fireEvent.click(within(failure).getByRole('button', { name: '다시 시도' }));
    expect(await within(rowOf('잡담')).findByText('밥')).toBeInTheDocument();
    expect(within(rowOf('잡담')).queryByRole('alert')).toBeNull();
    expect(roomsApi.members).toHaveBeenCalledTimes(2);
    expect(screen.queryByText('room screen')).toBeNull();
  });

  test('a row unfolded before comes back unfolded, loading without a flash of "no members"', async () => {
    localStorage.setItem('expandedRoomIds', '[7]');
    const pending = deferred();
    roomsApi.members.mockReturnValue(pending.promise);
    renderList();
    await screen.findByText('Ops');
    expect(within(rowOf('Ops')).getByRole('button')).toHaveAttribute('aria-expanded', 'true');
    expect(within(rowOf('Ops')).getByText('불러오는 중...')).toBeInTheDocument();
    expect(screen.queryByText('참여 회원이 없습니다.')).toBeNull();
    await waitFor(() => expect(roomsApi.members).toHaveBeenCalledWith(7));
    expect(within(rowOf('Ops')).getByText('불러오는 중...')).toBeInTheDocument();
    pending.resolve({ data: [{ userId: 4, displayName: '데이브' }] });
    expect(await screen.findByText('데이브')).toBeInTheDocument();
    expect(roomsApi.members).toHaveBeenCalledTimes(1);
  });

  test('toggling rereads the stored set and keeps its order', async () => {
    localStorage.setItem('expandedRoomIds', '[99]');
    renderList();
    await screen.findByText('개발팀');
    localStorage.setItem('expandedRoomIds', '[99, 5]');
    fireEvent.click(within(rowOf('Ops')).getByRole('button'));
    expect(localStorage.getItem('expandedRoomIds')).toBe('[99,5,7]');
    fireEvent.click(within(rowOf('개발팀')).getByRole('button'));
    fireEvent.click(within(rowOf('Ops')).getByRole('button'));
    expect(localStorage.getItem('expandedRoomIds')).toBe('[99,5,12]');
    await settle();
  });

  test.each(['not json', '{"7":true}', '7', 'null'])('a stored value of %s leaves every row folded and is overwritten', async (stored) => {
    localStorage.setItem('expandedRoomIds', stored);
    renderList();
    await screen.findByText('Ops');
    for (const toggle of screen.getAllByTitle('참여 회원 보기')) expect(toggle).toHaveAttribute('aria-expanded', 'false');
    fireEvent.click(within(rowOf('Ops')).getByRole('button'));
    expect(localStorage.getItem('expandedRoomIds')).toBe('[7]');
    await settle();
  });
});
