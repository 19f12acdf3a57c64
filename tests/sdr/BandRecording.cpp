#include "BandRecording.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <stdexcept>

BandRecording LoadBandRecording(unsigned rateKilo)
{
    const std::string stem = std::string(SOLVANE_SDR_RECORDINGS) + "/band-" + std::to_string(rateKilo) + "k";
    BandRecording band;
    band.path = stem + ".cu8";
    QFile file(QString::fromStdString(stem + ".json"));
    if (!std::filesystem::exists(band.path) || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(stem + ": no recording; the test fixture SdrRecordings writes it");
    QJsonParseError error;
    const QJsonObject sidecar = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(stem + ".json: " + error.errorString().toStdString());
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
