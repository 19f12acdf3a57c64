/*
 * Loads the FM band recordings written by test fixtures, together with their JSON sidecars, into
 * BandRecording values, and looks up the gr-rds group rates counted for them. ReadJson opens and
 * parses a sidecar and throws std::runtime_error naming the fixture when the file is missing or
 * its JSON is broken. LoadBandRecording turns a rate into a path, and LoadBandRecordingAt fills
 * every field from the sidecar beside the .cu8 file.
 */
#include "BandRecording.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <stdexcept>

namespace {

QJsonObject ReadJson(const std::string& path, const std::string& fixture)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(path + ": missing; the test fixture " + fixture + " writes it");
    QJsonParseError error;
    // A document that parses but is not an object yields an empty object, and then every missing
    // key reads as zero, false or empty.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(path + ": " + error.errorString().toStdString());
    return object;
}

std::string Stem(unsigned rateKilo)
{
    // For 2048 this gives SOLVANE_SDR_RECORDINGS + "/band-2048k", to which the callers add ".cu8"
    // or "-rds.json".
    return std::string(SOLVANE_SDR_RECORDINGS) + "/band-" + std::to_string(rateKilo) + "k";
}

}

BandRecording LoadBandRecording(unsigned rateKilo)
{
    return LoadBandRecordingAt(Stem(rateKilo) + ".cu8");
}

BandRecording LoadBandRecordingAt(const std::string& path)
{
    BandRecording band;
    band.path = path;
    if (!std::filesystem::exists(band.path))
        throw std::runtime_error(band.path + ": missing; the test fixture SdrRecordings writes it");
    // The sidecar has the recording's name with .json in place of its extension, so band-2048k.cu8
    // pairs with band-2048k.json.
    const QJsonObject sidecar = ReadJson(std::filesystem::path(path).replace_extension(".json").string(), "SdrRecordings");
    band.centreHz = sidecar["centre_hz"].toInteger();
    band.rate = static_cast<unsigned>(sidecar["rate"].toInteger());
    band.seconds = sidecar["seconds"].toDouble();
    band.preemphasisUs = sidecar["preemphasis_us"].toInt();
    band.noiseRms = sidecar["noise_rms"].toDouble();
    for (const QJsonValue& entry : sidecar["stations"].toArray()) {
        const QJsonObject object = entry.toObject();
        BandStation station;
        station.frequencyHz = object["frequency_hz"].toInteger();
        station.stereo = object["stereo"].toBool();
        station.snrDb = object["snr_db"].toDouble();
        for (const QJsonValue& tone : object["tones"].toArray())
            station.tones.push_back({tone["hz"].toDouble(), tone["left"].toDouble(), tone["right"].toDouble()});
        station.rds = object["rds"].toBool();
        station.pi = object["pi"].toInt();
        station.pty = object["pty"].toInt();
        station.ps = object["ps"].toString().toStdString();
        station.rt = object["rt"].toString().toStdString();
        band.stations.push_back(station);
    }
    return band;
}

double GrRdsGroupsPerSecond(long frequencyHz)
{
    const std::string path = Stem(2048) + "-rds.json";
    // The first station whose frequency matches exactly wins; when none matches, the loop ends and
    // the throw below names the frequency.
    for (const QJsonValue& station : ReadJson(path, "SdrRdsReference")["stations"].toArray())
        if (station["frequency_hz"].toInteger() == frequencyHz)
            return station["groups_per_second"].toDouble();
    throw std::runtime_error(path + ": no RDS station at " + std::to_string(frequencyHz) + " Hz");
}
