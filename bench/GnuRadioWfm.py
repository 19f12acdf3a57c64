#!/usr/bin/python3
"""The yardstick of the receiver's benchmark: GNU Radio's stock wide-FM
stereo receiver (gr-analog's wfm_rcv_pll) on a recording of the SDR tests,
with the receiver's resampling: the station's channel filtered and
decimated to a 256 kHz multiplex, the stereo sound to 64 kHz and then
48 kHz.

  GnuRadioWfm.py RECORDING.cu8 STATION_HZ [--seconds S] [--deemphasis US]
                 [--sound FILE]

Prints one JSON object: the rate, the seconds of signal, the processor
seconds they took (all of GNU Radio's threads) and the share of one core
that is. With --sound it also writes what it heard, left and right
interleaved as 32-bit floats at 48 kHz, for the tests to hear the test
transmitter through a receiver they did not write either."""
import argparse
import json
import os
import time

from gnuradio import analog, blocks, filter, gr
from gnuradio.filter import firdes

MULTIPLEX_RATE = 256_000
AUDIO_DECIMATION = 4
# 64 kHz to 48 kHz.
AUDIO_INTERPOLATION, AUDIO_RESAMPLING_DECIMATION = 3, 4


class Receiver(gr.top_block):
    def __init__(self, path, rate, offset, samples, tau, sound):
        gr.top_block.__init__(self, "wfm_rcv_pll")
        source = blocks.file_source(gr.sizeof_char, path, True)
        head = blocks.head(gr.sizeof_char, 2 * samples)
        toFloat = blocks.uchar_to_float()
        centre = blocks.add_const_ff(-127.5)
        pairs = blocks.deinterleave(gr.sizeof_float)
        toComplex = blocks.float_to_complex()
        channel = filter.freq_xlating_fir_filter_ccc(rate // MULTIPLEX_RATE,
                                                     firdes.low_pass(1, rate, 100_000, 28_000), offset, rate)
        stereo = analog.wfm_rcv_pll(MULTIPLEX_RATE, AUDIO_DECIMATION, tau)
        self.connect(source, head, toFloat, centre, pairs)
        self.connect((pairs, 0), (toComplex, 0))
        self.connect((pairs, 1), (toComplex, 1))
        self.connect(toComplex, channel, stereo)
        if sound:
            frames = blocks.interleave(gr.sizeof_float)
            self.connect(frames, blocks.file_sink(gr.sizeof_float, sound))
        for side in (0, 1):
            resampler = filter.rational_resampler_fff(AUDIO_INTERPOLATION, AUDIO_RESAMPLING_DECIMATION)
            self.connect((stereo, side), resampler, (frames, side) if sound else blocks.null_sink(gr.sizeof_float))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recording")
    parser.add_argument("station", type=float, help="the station's frequency in Hz")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--deemphasis", type=float, default=50, help="microseconds")
    parser.add_argument("--sound", help="a file for the sound it heard")
    args = parser.parse_args()
    with open(os.path.splitext(args.recording)[0] + ".json") as sidecar:
        band = json.load(sidecar)
    rate = band["rate"]
    samples = int(args.seconds * rate)
    receiver = Receiver(args.recording, rate, args.station - band["centre_hz"], samples, args.deemphasis * 1e-6, args.sound)
    started = time.process_time()
    receiver.run()
    cpu = time.process_time() - started
    print(json.dumps({"receiver": "gnuradio wfm_rcv_pll", "rate": rate, "signal_seconds": args.seconds,
                      "cpu_seconds": round(cpu, 3), "core_share": round(cpu / args.seconds, 4)}))


if __name__ == "__main__":
    main()
