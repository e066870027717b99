// The JSON payload that the server publishes on a room's topic for each accepted message.
export function chatEventOf(store, message) {
  const sender = store.users.get(message.senderUserId);
  const event = {
    type: message.messageType,
    senderUserId: message.senderUserId,
    senderDisplayName: sender?.displayName ?? '',
    senderAvatarUrl: sender ? store.avatarUrl(sender) : null,
  };
  if (message.messageType === 'file') {
    const file = store.publicFile(store.files.get(message.fileId));
    Object.assign(event, {
      sentAt: new Date(message.sentAt).toISOString(),
      fileId: file.id,
      fileName: file.fileName,
      fileSize: file.fileSize,
      contentType: file.contentType,
      downloadUrl: file.downloadUrl,
    });
  } else {
    event.body = message.body;
    event.sentAt = new Date(message.sentAt).toISOString();
  }
  return event;
}

export const roomTopic = (roomId) => `rooms/${roomId}/chat`;

// The room id of an exact room topic ("rooms/" + decimal id + "/chat"), else null.
export function roomIdOfTopic(topic) {
  const found = /^rooms\/([1-9][0-9]{0,14})\/chat$/.exec(topic);
  return found ? Number(found[1]) : null;
}
