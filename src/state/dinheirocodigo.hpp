#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// A money code with a default of its own: the right one pays 100000; the field empties either way.
class dinheirocodigo : public Component {
public:
    static void describe(Schema<dinheirocodigo>& s);

    Ref<InputField> codigo;
    Ref<Button> gerar;
    std::string cdg;  // starts as the configured default; a scene may replace it

    void onCreate() override;
    void start() override;

private:
    void gerarcodigo();
};

}  // namespace av
