/*
 * Sends the slider's value to the audio system on every update, so a master volume set elsewhere
 * holds only until the next one.
 */
#include "controls/volumecamera.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

void volumecamera::describe(Schema<volumecamera>& s) { s.field("slidervolumec1", &volumecamera::slidervolumec1); }

void volumecamera::start() { slidervolumec1->setValue(0.5f); }

void volumecamera::update() { AudioSystem::of(engine()).setMasterVolume(slidervolumec1->value()); }

}  // namespace av
