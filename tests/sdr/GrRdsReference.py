#!/usr/bin/python3
"""How many RDS groups gr-rds's own decoder finds in each RDS station of a
recording of FmTransmitter.py: the figure the receiver's decoder must reach.
The receive chain is the one gr-rds's example receiver uses: GNU Radio's
wide-FM demodulator, the 57 kHz subcarrier resampled to 19 kHz, a
root-raised-cosine filter and a BPSK demodulator, then differential
decoding and gr-rds's decoder and parser.

  GrRdsReference.py RECORDING.cu8 OUTPUT.json [--loops N]

Where it hears nearly every group, also checks that what the parser reads
(PI, PS, RadioText) is what the sidecar says the station sends, and exits
with an error when it is not."""
import argparse
import json
import math
import os
import sys

import pmt
import rds
from gnuradio import analog, blocks, digital, filter, gr
from gnuradio.filter import firdes, pfb

MPX_DECIMATION = 8
SYMBOL_RATE = 2375
PSK_RATE = 19000
GROUPS_PER_SECOND = 1187.5 / 104
# A station heard this well must be read right.
CLEAN_SHARE = 0.9
# The parser's message kinds.
PI_MESSAGE = 0
PS_MESSAGE = 1
RT_MESSAGE = 4


class Receiver(gr.top_block):
    def __init__(self, path, rate, offset, samples):
        gr.top_block.__init__(self, "gr-rds reference")
        source = blocks.file_source(gr.sizeof_char, path, True)
        head = blocks.head(gr.sizeof_char, 2 * samples)
        toFloat = blocks.uchar_to_float()
        centre = blocks.add_const_ff(-127.5)
        pairs = blocks.deinterleave(gr.sizeof_float)
        toComplex = blocks.float_to_complex()
        channel = filter.freq_xlating_fir_filter_ccc(1, firdes.low_pass(1, rate, 80000, 20000), offset, rate)
        demodulator = analog.wfm_rcv(quad_rate=rate, audio_decimation=MPX_DECIMATION)
        mpxRate = rate / MPX_DECIMATION
        subcarrier = filter.freq_xlating_fir_filter_fcc(1, firdes.low_pass(2500.0, mpxRate, 2.6e3, 2e3), 57e3, mpxRate)
        resampler = pfb.arb_resampler_ccf(PSK_RATE / mpxRate, taps=None, flt_size=32, atten=100)
        matched = filter.fir_filter_ccf(2, firdes.root_raised_cosine(1, PSK_RATE, SYMBOL_RATE, 1, 100))
        psk = digital.psk_demod(constellation_points=2, differential=False, samples_per_symbol=4, excess_bw=0.35,
                                phase_bw=2 * math.pi / 100, timing_bw=2 * math.pi / 100, mod_code="gray")
        # One of the two halves of each biphase symbol carries the bit.
        halves = blocks.keep_one_in_n(gr.sizeof_char, 2)
        differential = digital.diff_decoder_bb(2)
        decoder = rds.decoder(False, False)
        parser = rds.parser(False, False, 0)
        self.groups = blocks.message_debug()
        self.parsed = blocks.message_debug()
        self.connect(source, head, toFloat, centre, pairs)
        self.connect((pairs, 0), (toComplex, 0))
        self.connect((pairs, 1), (toComplex, 1))
        self.connect(toComplex, channel, demodulator, subcarrier, resampler, matched, psk, halves, differential, decoder)
        self.msg_connect((decoder, "out"), (self.groups, "store"))
        self.msg_connect((decoder, "out"), (parser, "in"))
        self.msg_connect((parser, "out"), (self.parsed, "store"))

    def Parsed(self, kind):
        """The last text of that kind the parser gave."""
        last = ""
        for index in range(self.parsed.num_messages()):
            message = self.parsed.get_message(index)
            if pmt.to_long(pmt.tuple_ref(message, 0)) == kind:
                last = pmt.symbol_to_string(pmt.tuple_ref(message, 1))
        return last


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recording")
    parser.add_argument("output")
    parser.add_argument("--loops", type=int, default=2, help="how many times the recording is played")
    args = parser.parse_args()
    with open(os.path.splitext(args.recording)[0] + ".json") as sidecar:
        band = json.load(sidecar)
    seconds = band["seconds"] * args.loops
    results = []
    for station in band["stations"]:
        if not station["rds"]:
            continue
        receiver = Receiver(args.recording, band["rate"], station["frequency_hz"] - band["centre_hz"],
                            band["samples"] * args.loops)
        receiver.run()
        groups = receiver.groups.num_messages()
        heard = {"pi": receiver.Parsed(PI_MESSAGE), "ps": receiver.Parsed(PS_MESSAGE).rstrip(),
                 "rt": receiver.Parsed(RT_MESSAGE).rstrip()}
        sent = {"pi": "%04X" % station["pi"], "ps": station["ps"], "rt": station["rt"]}
        if groups >= CLEAN_SHARE * GROUPS_PER_SECOND * seconds and heard != sent:
            sys.exit("%d Hz: gr-rds read %s, the station sends %s" % (station["frequency_hz"], heard, sent))
        results.append({"frequency_hz": station["frequency_hz"], "groups": groups,
                        "groups_per_second": groups / seconds})
    with open(args.output, "w") as out:
        json.dump({"decoder": "gr-rds", "seconds": seconds, "stations": results}, out, indent=2)


if __name__ == "__main__":
    main()
