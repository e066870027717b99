// Writes one chat message as a signed-in user's page does: the text, plain UTF-8, published
// on the room's topic over the broker's WebSocket.
//   node publish_chat.cjs SERVER_URL EMAIL TOKEN ROOM_ID TEXT
const path = require('node:path');
const mqtt = require(path.join(__dirname, '..', '..', 'web', 'node_modules', 'mqtt'));

const [serverUrl, email, token, roomId, text] = process.argv.slice(2);
const client = mqtt.connect(`${serverUrl.replace(/^http/, 'ws')}/mqtt`, {
  username: email,
  password: token,
  clientId: `writer-${email}-${Date.now()}`,
  reconnectPeriod: 0,
  connectTimeout: 10000,
});
client.on('error', (error) => {
  console.error(String(error));
  process.exit(1);
});
client.on('connect', () => {
  client.publish(`rooms/${roomId}/chat`, text, { qos: 0 }, (error) => {
    if (error) {
      console.error(String(error));
      process.exit(1);
    }
    client.end(false, () => process.exit(0));
  });
});
