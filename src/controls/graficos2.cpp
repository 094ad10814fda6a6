/*
 * Gives each graphics quality level a method without arguments, so that a button needs only a name
 * to choose one. The calls keep no state here and pass straight to the application.
 */
#include "controls/graficos2.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

void graficos2::describe(Schema<graficos2>& s) {
    s.call("Graficos1", &graficos2::Graficos1);
    s.call("Graficos2", &graficos2::Graficos2);
    s.call("Graficos3", &graficos2::Graficos3);
    s.call("Graficos4", &graficos2::Graficos4);
    s.call("Graficos5", &graficos2::Graficos5);
    s.call("Graficos6", &graficos2::Graficos6);
}

// The level is the method's number less one: Graficos6 passes 5. A further level needs a method
// here and its own s.call line in describe.
void graficos2::Graficos1() { engine().application().setQualityLevel(0); }
void graficos2::Graficos2() { engine().application().setQualityLevel(1); }
void graficos2::Graficos3() { engine().application().setQualityLevel(2); }
void graficos2::Graficos4() { engine().application().setQualityLevel(3); }
void graficos2::Graficos5() { engine().application().setQualityLevel(4); }
void graficos2::Graficos6() { engine().application().setQualityLevel(5); }

}  // namespace av
