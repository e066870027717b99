import { Link, useParams } from 'react-router';
import { Composer } from '../components/Composer.jsx';
import { LoadFailure } from '../components/LoadFailure.jsx';
import { MessageList } from '../components/MessageList.jsx';
import { useRoomHistory } from '../rooms/useRoomHistory.js';
import { parseRoomId } from '../api/roomId.js';
import { useRoomFileUpload } from '../files/useRoomFileUpload.js';
import { chatStatusText } from './chatStatus.js';
import { useRoomChat } from '../realtime/useRoomChat.js';
import { useAuth } from '../session/useAuth.js';

export function ChatRoomPage() {
  // The route guard lets only a readable room id through.
  const roomId = parseRoomId(useParams().roomId);
  const { user, token } = useAuth();
  const history = useRoomHistory(roomId);
  const { messages, connected, sendMessage } = useRoomChat(roomId, user.email, token, history.messages);
  const { uploading, error: uploadError, onFileChosen } = useRoomFileUpload(roomId);

  return (
    <div className="chat-page">
      <header className="page-header">
        <Link to="/rooms">&lt; 목록</Link>
        <span className="chat-status">{chatStatusText(connected)}</span>
      </header>
      {history.failed && <LoadFailure text="대화 내용을 불러오지 못했습니다." onRetry={history.retry} />}
      <MessageList messages={messages} userId={user.id} />
      {uploadError && <p className="error">{uploadError}</p>}
      <Composer onSend={sendMessage} uploading={uploading} onFileChosen={onFileChosen} />
    </div>
  );
}
