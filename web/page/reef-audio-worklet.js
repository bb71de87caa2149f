// The page's audio output on the audio thread: plays the mixer's frames that the page
// sends (interleaved stereo floats) and asks for more before it runs dry.
'use strict';

// Kept queued: about 70 to 90 ms at 44.1 kHz, enough to ride over a busy frame.
const lowWater = 3072;
const target = 4096;

class ReefOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];      // Float32Arrays of interleaved frames
    this.offset = 0;      // in frames, into queue[0]
    this.queued = 0;      // frames queued, less those played
    this.asked = 0;       // frames asked for and not yet arrived
    this.port.onmessage = event => {
      const block = event.data;
      this.asked = Math.max(0, this.asked - block.length / 2);
      if (block.length > 0) {
        this.queue.push(block);
        this.queued += block.length / 2;
      }
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0].length > 1 ? outputs[0][1] : null;
    for (let i = 0; i < left.length; ++i) {
      if (this.queue.length === 0) {
        left[i] = 0;
        if (right) {
          right[i] = 0;
        }
        continue;
      }
      const block = this.queue[0];
      left[i] = block[this.offset * 2];
      if (right) {
        right[i] = block[this.offset * 2 + 1];
      }
      this.queued -= 1;
      if (++this.offset * 2 >= block.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    if (this.queued + this.asked < lowWater) {
      const want = target - this.queued - this.asked;
      this.asked += want;
      this.port.postMessage(want);
    }
    return true;
  }
}

registerProcessor('reef-output', ReefOutput);
