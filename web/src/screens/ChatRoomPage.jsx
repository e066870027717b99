// Placeholder until the chat room screen arrives.
export function ChatRoomPage() {
  return <div className="chat-page" />;
}
