#pragma once

#include "Radio.h"

// Sends the face's FaceChanged when the command that holds it ends, however
// it ends: a command that failed half-way may still have tuned or switched.
class FaceChangeNotice {
public:
    explicit FaceChangeNotice(TfrmRadio& radio) : m_radio(radio) {}
    ~FaceChangeNotice() { emit m_radio.FaceChanged(); }
    FaceChangeNotice(const FaceChangeNotice&) = delete;
    FaceChangeNotice& operator=(const FaceChangeNotice&) = delete;

private:
    TfrmRadio& m_radio;
};
