// prefs.json as the store reads it. Properties: what was read can be written, and what was
// written reads back as the same store; a text the store accepts at a write can be saved.
#include "fuzz_support.hpp"
#include "platform/prefs.hpp"
#include "platform/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hg;
    const std::string input = fuzz::text(data, size);
    Prefs store;
    std::string why;
    if (store.parse(input, why)) {
        const std::string saved = store.toJson();
        Prefs again;
        fuzz::check(again.parse(saved, why), "the saved store parses");
        fuzz::check(again.toJson() == saved, "the saved store reads back the same");
    }
    // The input as a text value: refused exactly when it is not UTF-8, and saved when taken.
    const bool taken = store.setString("fuzz", input);
    fuzz::check(taken == isValidUtf8(input), "a text is refused exactly when it is not UTF-8");
    const std::string saved = store.toJson();
    Prefs again;
    fuzz::check(again.parse(saved, why), "a store with the text parses");
    if (taken) fuzz::check(again.getString("fuzz") == input, "the text reads back unchanged");
    return 0;
}
