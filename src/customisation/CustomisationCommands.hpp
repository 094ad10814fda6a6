#pragma once

namespace av {

class PlayCommands;

// Play-script commands for sliders and for what the renderers draw:
//
//   slide TARGET VALUE                      move the slider on TARGET as a drag does, then run a frame
//   expect slider TARGET OP VALUE           the slider's value
//   expect material TARGET PROPERTY OP VALUE  a float property ("_Metallic") of the material
//                                           TARGET draws with (a Renderer) or holds (a Material)
//   expect texture TARGET == "NAME"         the name of that material's main texture ("" for none)
//   expect shown TARGET == "A B C"          the names of TARGET's drawn descendants (a Renderer,
//                                           active in the hierarchy), in tree order
//   print car                               what is fitted on the car in use, on one line
// The expectations are also spelt "expect-slider …" and so on.
void registerCustomisationCommands(PlayCommands& commands);

}  // namespace av
