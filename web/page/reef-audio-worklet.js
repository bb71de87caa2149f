// The page's audio output on the audio thread: plays the mixer's frames that the page
// sends (interleaved stereo floats) and asks for more before it runs dry. Blocks go back
// to the page once played, to be filled again: sound then makes no garbage on either side.
'use strict';

// Kept queued: about 70 to 90 ms at 44.1 kHz, enough to ride over a busy frame.
const lowWater = 3072;
const target = 4096;

class ReefOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];      // {block, frames}: Float32Arrays of interleaved frames, and how many they hold
    this.offset = 0;      // in frames, into queue[0]
    this.queued = 0;      // frames queued, less those played
    this.asked = 0;       // frames asked for and not yet arrived
    this.played = [];     // blocks played, to go back with the next request
    this.port.onmessage = event => {
      const {block, frames} = event.data;
      this.asked = Math.max(0, this.asked - frames);
      if (frames > 0) {
        this.queue.push({block, frames});
        this.queued += frames;
      } else {
        this.played.push(block);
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
      const {block, frames} = this.queue[0];
      left[i] = block[this.offset * 2];
      if (right) {
        right[i] = block[this.offset * 2 + 1];
      }
      this.queued -= 1;
      if (++this.offset >= frames) {
        this.played.push(this.queue.shift().block);
        this.offset = 0;
      }
    }
    if (this.queued + this.asked < lowWater) {
      const want = target - this.queued - this.asked;
      this.asked += want;
      this.port.postMessage({want, played: this.played}, this.played.map(block => block.buffer));
      this.played = [];
    }
    return true;
  }
}

registerProcessor('reef-output', ReefOutput);
