// A broker played in memory for a real MQTT.js client: it answers CONNECT, SUBSCRIBE and PING,
// records every packet the client sends, and can drop the socket or refuse connects, so the
// client's own reconnect and resubscribe can run under fake timers.
import { Duplex } from 'node:stream';
import mqttPacket from 'mqtt-packet';

export function createScriptedBroker() {
  const packets = [];
  let refusing = false;
  let socket = null;

  function streamBuilder() {
    const parser = mqttPacket.parser({ protocolVersion: 4 });
    const stream = new Duplex({
      read() {},
      write(chunk, _encoding, done) {
        parser.parse(chunk);
        done();
      },
    });
    const reply = (packet) => stream.push(mqttPacket.generate(packet));
    parser.on('packet', (packet) => {
      packets.push(packet);
      if (packet.cmd === 'connect') {
        if (refusing) {
          // MQTT 3.1.1: a refused CONNACK is followed by closing the connection.
          reply({ cmd: 'connack', returnCode: 5, sessionPresent: false });
          stream.push(null);
          stream.destroy();
        } else {
          reply({ cmd: 'connack', returnCode: 0, sessionPresent: false });
        }
      } else if (packet.cmd === 'subscribe') {
        reply({
          cmd: 'suback',
          messageId: packet.messageId,
          granted: packet.subscriptions.map(() => 0),
        });
      } else if (packet.cmd === 'pingreq') {
        reply({ cmd: 'pingresp' });
      }
    });
    socket = { stream, reply };
    return stream;
  }

  return {
    streamBuilder,
    packets,
    // The packet kinds in the order the client sent them, e.g. ['connect', 'subscribe'].
    kinds: () => packets.map((p) => p.cmd),
    refuse(value) {
      refusing = value;
    },
    dropSocket() {
      socket?.stream.destroy();
    },
    deliver(topic, payload) {
      socket?.reply({ cmd: 'publish', topic, payload, qos: 0, retain: false, dup: false });
    },
  };
}
