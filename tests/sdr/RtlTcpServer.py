#!/usr/bin/python3
"""An rtl_tcp server that plays a recording of FmTransmitter.py as if a
dongle received the band live: the client's tuning moves it through the
recorded span, and beyond the span it hears noise.

  RtlTcpServer.py RECORDING.cu8 [--port 0] [--log FILE] [--drop-after S]
                  [--ppm-error PPM] [--dc STEPS]

Prints "listening on 127.0.0.1:PORT" as its first line once it accepts
clients, one at a time, as rtl_tcp does. Each command a client sends is
logged on a line of its own ("set_freq 99450000"), and so are connections,
drops and refusals. SIGUSR1 drops the client at once; it may connect again."""
import argparse
import json
import math
import os
import signal
import socket
import struct
import sys
import threading
import time

import numpy

# An R820T tuner, the commonest, and its gains in tenths of a dB.
TUNER_R820T = 5
R820T_GAINS = (0, 9, 14, 27, 37, 77, 87, 125, 144, 157, 166, 197, 207, 229, 254, 280, 297, 328, 338, 364, 372,
               386, 402, 421, 434, 439, 445, 480, 496)
# The recording sounds as it was written at this tuner gain, which the
# automatic gain also keeps.
RECORDED_GAIN = 297
# What the RTL2832's digital AGC brings the level of each of I and Q to,
# within the range of its gain.
AGC_RMS = 32.0
AGC_RANGE = (1 / 8, 8)
# Rates a dongle accepts.
RATE_RANGES = ((225_001, 300_000), (900_001, 3_200_000))
# Overlap-save: FFTs of BLOCK_FFT samples through a filter of FILTER_TAPS
# taps give BLOCK_FFT - FILTER_TAPS + 1 new samples, 3.75 ms at 2.048 Msps:
# a tune is heard within a block, as on a dongle.
BLOCK_FFT = 8192
FILTER_TAPS = 513
BLOCK = BLOCK_FFT - FILTER_TAPS + 1
# A client that reads this far behind loses samples, as rtl_tcp drops
# buffers a slow client does not take.
MAX_LAG_SECONDS = 0.5
# Noise beyond the recorded span comes from spectra of noise drawn at the
# start, one picked at random for each block: drawing it afresh for every
# block would cost more than all the rest.
NOISE_SPECTRA = 32

COMMANDS = {
    0x01: "set_freq", 0x02: "set_sample_rate", 0x03: "set_gain_mode", 0x04: "set_gain",
    0x05: "set_freq_correction", 0x06: "set_if_gain", 0x07: "set_test_mode", 0x08: "set_agc_mode",
    0x09: "set_direct_sampling", 0x0A: "set_offset_tuning", 0x0B: "set_rtl_xtal", 0x0C: "set_tuner_xtal",
    0x0D: "set_gain_by_index", 0x0E: "set_bias_tee",
}


class Log:
    def __init__(self, path):
        self.out = open(path, "a", buffering=1) if path else sys.stderr
        self.lock = threading.Lock()

    def __call__(self, text):
        with self.lock:
            self.out.write(text + "\n")
            self.out.flush()


def BandPass(low, high, rate):
    """The taps of a band-pass from low to high hertz (either may be
    negative), windowed; their delay is the same for every band."""
    n = numpy.arange(FILTER_TAPS) - (FILTER_TAPS - 1) / 2
    taps = numpy.empty(FILTER_TAPS, dtype=complex)
    centre = n == 0
    other = ~centre
    taps[centre] = (high - low) / rate
    taps[other] = (numpy.exp(2j * math.pi * high * n[other] / rate)
                   - numpy.exp(2j * math.pi * low * n[other] / rate)) / (2j * math.pi * n[other])
    return numpy.fft.fft(taps * numpy.blackman(FILTER_TAPS), BLOCK_FFT)


class Dongle:
    """The tuner and converter state the commands set, and the samples it
    would deliver: the recording shifted by the tuning, with noise where the
    tuned span leaves the recorded one, scaled by the gain and converted."""

    def __init__(self, recording, sidecar, ppmError, dc):
        self.recording = recording
        self.centre = sidecar["centre_hz"]
        self.recordedRate = sidecar["rate"]
        # The recording's own noise: what it added and its 8-bit steps.
        self.noiseRms = math.sqrt(sidecar["noise_rms"] ** 2 + 1 / 12)
        self.ppmError = ppmError
        self.dc = dc
        self.frequency = self.centre
        self.rate = self.recordedRate
        self.correction = 0
        self.manualGain = False
        self.gain = RECORDED_GAIN
        self.agc = False
        self.agcLevel = 1.0
        self.position = 0
        self.phase = 0.0
        self.history = numpy.zeros(FILTER_TAPS - 1, dtype=complex)
        self.random = numpy.random.default_rng()
        noise = self.random.normal(0, self.noiseRms, (NOISE_SPECTRA, BLOCK_FFT, 2)) @ numpy.array([1, 1j])
        self.noiseSpectra = numpy.fft.fft(noise, axis=1)
        self.lock = threading.Lock()
        self.Retune()

    def Decimation(self, rate):
        if rate <= 0 or self.recordedRate % rate:
            return None
        factor = self.recordedRate // rate
        if BLOCK % factor or not any(low <= rate <= high for low, high in RATE_RANGES):
            return None
        return factor

    def Retune(self):
        """The filters for the span the tuning and rate ask for: the part the
        recording covers, and the rest, which gets noise."""
        actual = self.frequency * (1 + (self.ppmError - self.correction) * 1e-6)
        self.shift = actual - self.centre
        half = self.rate / 2
        low, high = max(-half, -self.recordedRate / 2 - self.shift), min(half, self.recordedRate / 2 - self.shift)
        zero = numpy.zeros(BLOCK_FFT, dtype=complex)
        self.recorded = BandPass(low, high, self.recordedRate) if low < high else zero
        self.fill = zero.copy()
        for a, b in ((-half, min(low, half)), (max(high, -half), half)):
            if a < b:
                self.fill = self.fill + BandPass(a, b, self.recordedRate)
        self.fillActive = bool(numpy.any(self.fill))
        self.step = -2 * math.pi * self.shift / self.recordedRate
        self.rotation = numpy.exp(1j * self.step * numpy.arange(BLOCK))

    def Apply(self, command, value, log):
        name = COMMANDS.get(command, "command_0x%02x" % command)
        signed = struct.unpack(">i", struct.pack(">I", value))[0]
        log("%s %d" % (name, signed))
        with self.lock:
            if command == 0x01:
                self.frequency = value
            elif command == 0x02:
                if self.Decimation(value) is None:
                    log("refused sample_rate %d: this recording serves %d divided by a whole number" %
                        (value, self.recordedRate))
                    return
                self.rate = value
            elif command == 0x03:
                self.manualGain = value != 0
            elif command == 0x04:
                self.gain = min(R820T_GAINS, key=lambda g: abs(g - signed))
            elif command == 0x05:
                self.correction = signed
            elif command == 0x08:
                self.agc = value != 0
            elif command == 0x0D:
                if 0 <= value < len(R820T_GAINS):
                    self.gain = R820T_GAINS[value]
            else:
                return
            self.Retune()

    def Block(self):
        """The next block as the client receives it, unsigned 8-bit I/Q."""
        with self.lock:
            start = self.position
            self.position = (start + BLOCK) % len(self.recording)
            part = numpy.take(self.recording, numpy.arange(start, start + BLOCK), mode="wrap")
            moved = part * self.rotation * numpy.exp(1j * self.phase)
            self.phase = math.remainder(self.phase + self.step * BLOCK, 2 * math.pi)
            window = numpy.concatenate((self.history, moved))
            self.history = moved[-(FILTER_TAPS - 1):]
            spectrum = numpy.fft.fft(window) * self.recorded
            if self.fillActive:
                spectrum += self.noiseSpectra[self.random.integers(NOISE_SPECTRA)] * self.fill
            samples = numpy.fft.ifft(spectrum)[FILTER_TAPS - 1::self.recordedRate // self.rate]
            gain = 10 ** ((self.gain - RECORDED_GAIN) / 200) if self.manualGain else 1.0
            samples = samples * gain
            if self.agc:
                rms = math.sqrt(numpy.mean(numpy.abs(samples) ** 2) / 2)
                if rms > 0:
                    self.agcLevel += 0.1 * (AGC_RMS / rms - self.agcLevel)
                    self.agcLevel = min(max(self.agcLevel, AGC_RANGE[0]), AGC_RANGE[1])
                samples = samples * self.agcLevel
        pairs = numpy.stack((samples.real, samples.imag), axis=1) + self.dc
        return numpy.clip(numpy.floor(pairs + 128), 0, 255).astype(numpy.uint8).tobytes()


class Server:
    def __init__(self, args, log):
        path = args.recording
        with open(os.path.splitext(path)[0] + ".json") as sidecar:
            self.sidecar = json.load(sidecar)
        raw = numpy.fromfile(path, dtype=numpy.uint8).astype(numpy.float32) - 127.5
        self.recording = (raw[0::2] + 1j * raw[1::2]).astype(numpy.complex64)
        self.args = args
        self.log = log
        self.dropRequested = threading.Event()

    def Serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", self.args.port))
        listener.listen(1)
        print("listening on 127.0.0.1:%d" % listener.getsockname()[1], flush=True)
        while True:
            client, address = listener.accept()
            self.log("connected %s:%d" % address)
            self.dropRequested.clear()
            self.Stream(client)

    def Stream(self, client):
        dongle = Dongle(self.recording, self.sidecar, self.args.ppm_error, self.args.dc)
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        client.settimeout(0.2)
        gone = threading.Event()
        reader = threading.Thread(target=self.Read, args=(client, dongle, gone), daemon=True)
        try:
            client.sendall(b"RTL0" + struct.pack(">II", TUNER_R820T, len(R820T_GAINS)))
            reader.start()
            started = time.monotonic()
            due = started
            while not gone.is_set():
                if self.dropRequested.is_set() or (self.args.drop_after and
                                                   time.monotonic() - started >= self.args.drop_after):
                    self.log("dropped")
                    break
                data = dongle.Block()
                if not self.Send(client, data):
                    continue
                due += len(data) / 2 / dongle.rate
                lag = time.monotonic() - due
                if lag > MAX_LAG_SECONDS:
                    self.log("lost %d samples: the client reads too slowly" % int(lag * dongle.rate))
                    due = time.monotonic()
                elif lag < 0:
                    time.sleep(-lag)
        except OSError as error:
            self.log("disconnected: %s" % error.strerror)
        else:
            if gone.is_set():
                self.log("disconnected")
        finally:
            try:
                client.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            client.close()
            reader.join()

    def Send(self, client, data):
        """Sends the block unless a drop is asked for while the client does
        not read; False then."""
        view = memoryview(data)
        while view:
            try:
                view = view[client.send(view):]
            except socket.timeout:
                if self.dropRequested.is_set():
                    return False
        return True

    def Read(self, client, dongle, gone):
        pending = b""
        while True:
            try:
                data = client.recv(64)
            except socket.timeout:
                continue
            except OSError:
                data = b""
            if not data:
                gone.set()
                return
            pending += data
            while len(pending) >= 5:
                command, value = struct.unpack(">BI", pending[:5])
                pending = pending[5:]
                dongle.Apply(command, value, self.log)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recording", help="a .cu8 recording with its .json sidecar")
    parser.add_argument("--port", type=int, default=0, help="0 chooses a free one")
    parser.add_argument("--log", help="the file commands and events are logged to (default: standard error)")
    parser.add_argument("--drop-after", type=float, default=0, help="drops each client after so many seconds")
    parser.add_argument("--ppm-error", type=float, default=0, help="the crystal's error the client corrects")
    parser.add_argument("--dc", type=float, default=1.0, help="the converter's offset at the tuned frequency")
    args = parser.parse_args()
    log = Log(args.log)
    server = Server(args, log)
    signal.signal(signal.SIGUSR1, lambda *_: server.dropRequested.set())
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server.Serve()


if __name__ == "__main__":
    main()
