#include "json/text_form.h"

namespace agent {

TextForm::TextForm(const Json& value) {
    if (value.is_string()) {
        view_ = value.get_ref<const Json::string_t&>();
        return;
    }
    // Floating numbers keep a fractional part ("12.0"), like the values the
    // back end's own serialiser writes.
    owned_ = dumpJson(value);
    view_ = owned_;
}

}  // namespace agent
