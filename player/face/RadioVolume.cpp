/*
 * Keeps the mixer's master volume, the volume dot on the knob and the mute button picture in step.
 * Plus, minus, a release of the dot and SetVolume write the mixer through MixerControl with
 * selector 2. MixerWndProc reads the volume back with selector 1 and the mute state with selector
 * 3 whenever the mixer reports a change. m_state.VolumeStep indexes m_state.KnobPoints to give the
 * dot's place.
 */
#include "Radio.h"

#include "FaceChangeNotice.h"
#include "Mixer.h"
#include "skin/SkinImage.h"
#include "VolumeKnob.h"

#include <algorithm>

namespace {

QString MuteButtonPicture(int radioMode, int muteOn)
{
    // Radio mode 0 gets the _off pictures, and the mute state picks one picture of each pair.
    if (radioMode != 0)
        return muteOn != 0 ? QStringLiteral("RES\\MainBtn\\bu_5.bmp") : QStringLiteral("RES\\MainBtn\\bu_5a.bmp");
    return muteOn != 0 ? QStringLiteral("RES\\MainBtn\\bu_5_off.bmp")
                       : QStringLiteral("RES\\MainBtn\\bu_5a_off.bmp");
}

}

int TfrmRadio::MixerControl(int selector, int value)
{
    return ApplyMixerControl(MixerHandle.get(), selector, value);
}

void TfrmRadio::MixerWndProc(unsigned message)
{
    if (message != MM_MIXM_CONTROL_CHANGE)
        return;
    FaceChangeNotice notice(*this);
    // A volume that cannot be read leaves the knob where it is.
    const int volume = MixerControl(1, 0);
    if (volume >= 0) {
        MixerVolume = static_cast<unsigned>(volume);
        // The dot is moved only when the mode is not 0, but MixerVolume is updated in either case.
        if (m_state.RadioMode != 0) {
            m_state.VolumeStep = KnobStepForVolume(volume, VolumeUnit);
            PlaceVolumeDot();
        }
    }
    m_state.MuteOn = MixerControl(3, 0) != 0 ? 1 : 0;
    DrawFacePicture(258, 242, MuteButtonPicture(m_state.RadioMode, m_state.MuteOn));
}

void TfrmRadio::PlaceVolumeDot()
{
    // The clamp keeps a VolumeStep that is out of range from indexing past KnobPoints.
    const int step = std::clamp(m_state.VolumeStep, 0, RadioState::KnobStepCount - 1);
    imgVolDot->move(m_state.KnobPoints[step]);
}

void TfrmRadio::SetVolumeFromPoint(int x, int y)
{
    FaceChangeNotice notice(*this);
    const int best = NearestKnobStep(m_state.KnobPoints, x, y);
    imgVolDot->move(m_state.KnobPoints[best]);
    m_state.VolumeStep = best;
    // The volume is worked out in long long so the product cannot overflow int. With a unit of
    // 1000 and step 7 it is 7000, then clamped into the mixer's range. The max keeps the upper
    // bound from falling below MixerMin.
    const long long volume = static_cast<long long>(VolumeUnit) * best;
    MixerVolume = static_cast<unsigned>(std::clamp<long long>(volume, MixerMin, std::max(MixerMin, MixerMax)));
    MixerControl(2, static_cast<int>(MixerVolume));
}

void TfrmRadio::StepVolume(int direction)
{
    FaceChangeNotice notice(*this);
    const int top = RadioState::KnobStepCount - 1;
    m_state.VolumeStep += direction;
    // At either end the step is put back and nothing else happens, so a plus at the top step
    // leaves both the dot and the mixer as they are.
    if (m_state.VolumeStep > top || m_state.VolumeStep < 0) {
        m_state.VolumeStep = std::clamp(m_state.VolumeStep, 0, top);
        return;
    }
    PlaceVolumeDot();
    // One unit from the mixer's present value, whoever set it last. Without
    // a value to start from the mixer is left alone.
    const int current = MixerControl(1, 0);
    if (current < 0)
        return;
    const long long volume = static_cast<long long>(current) + static_cast<long long>(direction) * VolumeUnit;
    MixerVolume = static_cast<unsigned>(std::clamp<long long>(volume, MixerMin, std::max(MixerMin, MixerMax)));
    MixerControl(2, static_cast<int>(MixerVolume));
}

void TfrmRadio::SetVolume(unsigned volume)
{
    FaceChangeNotice notice(*this);
    MixerVolume = std::clamp(volume, MixerMin, std::max(MixerMin, MixerMax));
    MixerControl(2, static_cast<int>(MixerVolume));
    m_state.VolumeStep = KnobStepForVolume(MixerVolume, VolumeUnit);
    if (m_state.RadioMode != 0)
        PlaceVolumeDot();
}

void TfrmRadio::imgPlusClick()
{
    StepVolume(1);
}

void TfrmRadio::imgMinClick()
{
    StepVolume(-1);
}

void TfrmRadio::imgPlusDblClick()
{
    StepVolume(1);
    StepVolume(1);
}

void TfrmRadio::imgMinDblClick()
{
    StepVolume(-1);
    StepVolume(-1);
}

void TfrmRadio::imgVolDotMouseDown(Qt::MouseButton button, int, int)
{
    if (button != Qt::LeftButton)
        return;
    // The grab sends the release to the dot even when it happens off the dot. The stored origin
    // turns the release's dot-relative x, y into face coordinates in imgVolDotMouseUp.
    m_state.VolDotOrigin = imgVolDot->pos();
    if (imgVolDot->isVisible())
        imgVolDot->grabMouse();
}

void TfrmRadio::imgVolDotMouseMove(int, int)
{
    // The dot does not follow the pointer: only its release sets the volume.
}

void TfrmRadio::imgVolDotMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    SetVolumeFromPoint(m_state.VolDotOrigin.x() + x, m_state.VolDotOrigin.y() + y);
    if (QWidget::mouseGrabber() == imgVolDot)
        imgVolDot->releaseMouse();
}
