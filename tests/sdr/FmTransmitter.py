#!/usr/bin/python3
"""A stretch of the FM broadcast band as an RTL-SDR dongle records it, made by
GNU Radio's blocks and gr-rds's encoder, so that the receiver is tested
against a transmitter it did not write.

  FmTransmitter.py OUTPUT.cu8 [--rate HZ] [--preemphasis US]

writes OUTPUT.cu8 (unsigned 8-bit I/Q pairs centred on 127.5, as rtl_sdr
writes them) and OUTPUT.json, which names the centre frequency, the rate and
each station with what it broadcasts. The recording is one period of every
signal in it, so played in a loop it has no seam: tones, pilot and carriers
make whole cycles and the RDS groups repeat whole."""
import argparse
import json
import math
import os
import sys
import tempfile
from dataclasses import dataclass, field
from fractions import Fraction

import numpy
import rds
from gnuradio import analog, blocks, digital, filter, gr

CENTRE_HZ = 100_000_000
DEVIATION_HZ = 75_000
PILOT = 0.10
RDS_INJECTION = 0.04
# The multiplex is built at twelve times the pilot: the RDS bit clock
# (pilot / 16) is then a whole number of samples per half symbol.
MPX_RATE = 228_000
RDS_BIT_RATE = 1187.5
GROUP_BITS = 104
# 38 groups: the seconds (3.328) hold whole cycles of every tone below, the
# pilot and its harmonics and each station's offset, and a whole number of
# samples at 1.024, 2.048 and 2.4 Msps.
LOOP_GROUPS = 38
# The PS is sent in full at least once a second, as stations do, so a
# receiver has it soon after tuning in; the other groups fill the gaps.
PS_GROUPS = 4
OTHER_GROUPS_PER_PS = 8
# Noise on each of I and Q before the 8-bit converter, in its steps.
NOISE_RMS = 1.0
SNR_BANDWIDTH_HZ = 200_000
# Half the band an FM station occupies: a station closer than this to the
# edge of the span does not fit in it.
HALF_CHANNEL_HZ = 150_000
WARM_UP_SECONDS = 0.05
SEED = 24


@dataclass
class Tone:
    hz: float
    left: float
    right: float


@dataclass
class Rds:
    pi: int
    pty: int
    ps: str
    rt: str


@dataclass
class Station:
    offset_hz: int
    snr_db: float
    stereo: bool
    tones: list = field(default_factory=list)
    rds: Rds = None


# A stereo station with RDS and its tone on one side, for the separation; a
# mono one; one whose equal tones come out equal only through the right
# de-emphasis; and a weak one, where decoders part. Different ratios, so a
# signal meter orders them. Tone levels are fractions of the full deviation
# before pre-emphasis.
STATIONS = [
    Station(-300_000, 40, True, [Tone(1000, 0.75, 0.0)],
            Rds(0xD342, 10, "ALPHA FM", "Alpha FM: a 1 kHz tone on the left channel only")),
    Station(+300_000, 34, False, [Tone(2000, 0.6, 0.6)]),
    Station(+700_000, 28, False, [Tone(hz, 0.09, 0.09) for hz in (1000, 5000, 10000)]),
    Station(-600_000, 20, True, [Tone(500, 0.6, 0.6)],
            Rds(0xD343, 1, "WEAK FM", "Weak FM: heard through the noise")),
]


def RdsGroupBits(station):
    """The station's groups from gr-rds's encoder, in the order it sends
    them, one list of 104 bits each."""
    pi = station.rds.pi
    encoder = rds.encoder(0, station.rds.pty, True, station.rds.ps, (CENTRE_HZ + station.offset_hz) / 1e6,
                          False, False, pi >> 12, (pi >> 8) & 0xF, pi & 0xFF, station.rds.rt)
    top = gr.top_block()
    head = blocks.head(gr.sizeof_char, GROUP_BITS * 2 * LOOP_GROUPS)
    sink = blocks.vector_sink_b()
    top.connect(encoder, head, sink)
    top.run()
    bits = list(sink.data())
    groups = [bits[i:i + GROUP_BITS] for i in range(0, len(bits), GROUP_BITS)]
    # The encoder repeats one cycle of groups; keep a single cycle.
    for period in range(1, len(groups)):
        if all(groups[i] == groups[i + period] for i in range(len(groups) - period)):
            return groups[:period]
    sys.exit("gr-rds's encoder sent no repeating cycle of groups")


def RdsLoop(groups):
    """LOOP_GROUPS groups: the PS's four 0A groups, then eight of the others
    in turn, again and again. The bits' count of ones is even, so that the
    differential coding ends where it started and the loop's seam is clean."""
    psGroups = [g for g in groups if g[26:31] == [0, 0, 0, 0, 0]]
    others = [g for g in groups if g not in psGroups]
    if len(psGroups) != PS_GROUPS or not others:
        sys.exit("gr-rds's encoder sent %d PS groups and %d others" % (len(psGroups), len(others)))
    for start in range(len(others)):
        loop = []
        following = start
        while len(loop) < LOOP_GROUPS:
            loop += psGroups
            for _ in range(OTHER_GROUPS_PER_PS):
                loop.append(others[following % len(others)])
                following += 1
        bits = [bit for group in loop[:LOOP_GROUPS] for bit in group]
        if sum(bits) % 2 == 0:
            return bits
    sys.exit("no order of the RDS groups has an even count of ones")


class Transmitter(gr.top_block):
    """Every station's multiplex, frequency-modulated, placed at its offset
    and summed, written as complex floats."""

    def __init__(self, stations, rate, tau, samples, path):
        gr.top_block.__init__(self, "FM band")
        resampling = Fraction(rate, MPX_RATE)
        noiseInChannel = 2 * (NOISE_RMS ** 2 + 1 / 12) * SNR_BANDWIDTH_HZ / rate
        self.band = blocks.add_cc()
        for index, station in enumerate(stations):
            mpx = self.Multiplex(station, tau)
            resampler = filter.rational_resampler_fff(resampling.numerator, resampling.denominator)
            modulator = analog.frequency_modulator_fc(2 * math.pi * DEVIATION_HZ / rate)
            amplitude = math.sqrt(noiseInChannel * 10 ** (station.snr_db / 10))
            level = blocks.multiply_const_cc(amplitude)
            shift = blocks.rotator_cc(2 * math.pi * station.offset_hz / rate)
            self.connect(mpx, resampler, modulator, level, shift, (self.band, index))
        warmUp = int(WARM_UP_SECONDS * rate)
        self.connect(self.band, blocks.skiphead(gr.sizeof_gr_complex, warmUp),
                     blocks.head(gr.sizeof_gr_complex, samples), blocks.file_sink(gr.sizeof_gr_complex, path))

    def Source(self, hz, amplitude):
        return analog.sig_source_f(MPX_RATE, analog.GR_SIN_WAVE, hz, amplitude)

    def Sum(self, sources):
        if not sources:
            return analog.sig_source_f(MPX_RATE, analog.GR_CONST_WAVE, 0, 0)
        if len(sources) == 1:
            return sources[0]
        total = blocks.add_ff()
        for index, source in enumerate(sources):
            self.connect(source, (total, index))
        return total

    def Channel(self, tones, tau, side):
        emphasis = analog.fm_preemph(MPX_RATE, tau)
        self.connect(self.Sum([self.Source(t.hz, getattr(t, side)) for t in tones if getattr(t, side)]), emphasis)
        return emphasis

    def Multiplex(self, station, tau):
        left = self.Channel(station.tones, tau, "left")
        right = self.Channel(station.tones, tau, "right")
        middle = blocks.add_ff()
        self.connect(left, (middle, 0))
        self.connect(right, (middle, 1))
        parts = [blocks.multiply_const_ff(0.5)]
        self.connect(middle, parts[0])
        if station.stereo:
            side = blocks.sub_ff()
            self.connect(left, (side, 0))
            self.connect(right, (side, 1))
            # Pilot, 38 kHz subcarrier and RDS carrier all cross zero rising
            # together, as the pilot's harmonics must.
            subcarrier = blocks.multiply_ff()
            self.connect(side, blocks.multiply_const_ff(0.5), (subcarrier, 0))
            self.connect(self.Source(38000, 1.0), (subcarrier, 1))
            parts += [subcarrier, self.Source(19000, PILOT)]
        if station.rds:
            parts.append(self.RdsSubcarrier(station))
        return self.Sum(parts)

    def RdsSubcarrier(self, station):
        bits = blocks.vector_source_b(RdsLoop(RdsGroupBits(station)), True)
        # Differential coding, then each bit as two half symbols of opposite
        # sign (biphase), shaped by a low-pass and put on 57 kHz.
        coded = digital.diff_encoder_bb(2)
        halves = digital.map_bb([1, 2])
        unpack = blocks.unpack_k_bits_bb(2)
        signs = digital.map_bb([-1, 1])
        toFloat = blocks.char_to_float(1, 1)
        repeat = blocks.repeat(gr.sizeof_float, int(MPX_RATE / RDS_BIT_RATE / 2))
        shaping = filter.fir_filter_fff(1, filter.firdes.low_pass(1, MPX_RATE, 2400, 500))
        carrier = blocks.multiply_ff()
        self.connect(bits, coded, halves, unpack, signs, toFloat, repeat, shaping, (carrier, 0))
        self.connect(self.Source(57000, RDS_INJECTION), (carrier, 1))
        return carrier


def Fits(station, rate):
    return abs(station.offset_hz) + HALF_CHANNEL_HZ <= rate / 2


def Describe(station):
    entry = {
        "frequency_hz": CENTRE_HZ + station.offset_hz,
        "stereo": station.stereo,
        "snr_db": station.snr_db,
        "tones": [{"hz": t.hz, "left": t.left, "right": t.right} for t in station.tones],
        "rds": station.rds is not None,
    }
    if station.rds:
        entry.update({"pi": station.rds.pi, "pty": station.rds.pty, "ps": station.rds.ps, "rt": station.rds.rt})
    return entry


def WriteCu8(iq, path):
    """Adds the receiver's noise and converts as the dongle's 8-bit ADC does:
    the value v stands for v - 127.5."""
    noise = numpy.random.default_rng(SEED)
    chunk = 1 << 20
    with open(path, "wb") as out:
        for start in range(0, len(iq), chunk):
            part = iq[start:start + chunk]
            pairs = numpy.stack((part.real, part.imag), axis=1) + noise.normal(0, NOISE_RMS, (len(part), 2))
            numpy.clip(numpy.floor(pairs + 128), 0, 255).astype(numpy.uint8).tofile(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", help="the recording's path; the sidecar gets .json instead of its suffix")
    parser.add_argument("--rate", type=int, default=2_048_000, choices=(1_024_000, 2_048_000, 2_400_000))
    parser.add_argument("--preemphasis", type=int, default=50, choices=(50, 75), help="microseconds")
    args = parser.parse_args()

    seconds = LOOP_GROUPS * GROUP_BITS / RDS_BIT_RATE
    samples = round(seconds * args.rate)
    stations = [s for s in STATIONS if Fits(s, args.rate)]
    tau = args.preemphasis * 1e-6
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with tempfile.NamedTemporaryFile(dir=os.path.dirname(os.path.abspath(args.output))) as band:
        Transmitter(stations, args.rate, tau, samples, band.name).run()
        iq = numpy.memmap(band.name, dtype=numpy.complex64, mode="r")
        if len(iq) != samples:
            sys.exit("the flowgraph wrote %d samples of %d" % (len(iq), samples))
        WriteCu8(iq, args.output)
    sidecar = {
        "format": "cu8",
        "centre_hz": CENTRE_HZ,
        "rate": args.rate,
        "samples": samples,
        "seconds": seconds,
        "preemphasis_us": args.preemphasis,
        "deviation_hz": DEVIATION_HZ,
        "pilot": PILOT,
        "rds_injection": RDS_INJECTION,
        "noise_rms": NOISE_RMS,
        "snr_bandwidth_hz": SNR_BANDWIDTH_HZ,
        "stations": [Describe(s) for s in stations],
    }
    with open(os.path.splitext(args.output)[0] + ".json", "w") as out:
        json.dump(sidecar, out, indent=2)


if __name__ == "__main__":
    main()
