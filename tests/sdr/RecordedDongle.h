#pragma once

#include "BandRecording.h"
#include "Fft.h"

#include <complex>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// What an RTL-SDR dongle tuned within a recorded band would deliver: the
// recording shifted by the tuning, noise where the tuned span leaves the
// recorded one, decimated to the rate asked for, scaled by the tuner's gain
// or the converter's AGC and converted to unsigned 8 bits as its ADC does.
// Commands come from one thread while blocks are taken on another.
class RecordedDongle {
public:
    // An R820T tuner, the commonest, and its gains in tenths of a dB.
    static constexpr std::uint32_t TunerR820T = 5;
    static const std::vector<int> R820TGains;

    // ppmError: how far the emulated crystal is off, for the client to
    // correct; dc: the converter's offset, in its steps, seen at the tuned
    // frequency.
    // The recording must outlive the dongle.
    RecordedDongle(const BandRecording& band, const std::vector<std::complex<float>>& recording, double ppmError, double dc);

    // Acts on an rtl_tcp command; returns the lines to log.
    std::vector<std::string> Apply(std::uint8_t command, std::uint32_t value);
    // The next block, interleaved unsigned 8-bit I/Q.
    std::vector<std::uint8_t> Block();
    unsigned Rate() const;

private:
    void Retune();
    std::vector<std::complex<float>> BandPass(double low, double high);

    const std::vector<std::complex<float>>& m_recording;
    long m_centre;
    unsigned m_recordedRate;
    double m_noiseRms;
    double m_ppmError;
    double m_dc;

    mutable std::mutex m_lock;
    std::uint32_t m_frequency;
    unsigned m_rate;
    int m_correction = 0;
    bool m_manualGain = false;
    int m_gain;
    bool m_agc = false;
    double m_agcLevel = 1;

    std::size_t m_position = 0;
    std::complex<double> m_phase = 1;
    std::complex<double> m_blockStep = 1;
    std::vector<std::complex<float>> m_rotation;
    std::vector<std::complex<float>> m_history;
    std::vector<std::complex<float>> m_recordedBand;
    std::vector<std::complex<float>> m_fillBand;
    bool m_fillActive = false;
    std::vector<std::vector<std::complex<float>>> m_noiseSpectra;
    std::mt19937 m_random{24};
    FftPlan m_forward;
    FftPlan m_backward;
};
