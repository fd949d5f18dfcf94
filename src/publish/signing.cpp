#include "base/fsys.h"
#include "publish/publish.h"

namespace orv::publish {

std::string StaleSignatureText(const std::string& file) {
    return "The signature of \"" + file +
           "\" no longer matches its contents; sign it again or publish without signing.";
}

int WarnOfStaleSignature(const std::string& file, Reporter& reporter, const std::string& caption,
                         uint32_t buttons) {
    if (!fsys::FileExists(file) || sign::CheckSignature(file) != sign::SignatureState::Mismatch)
        return answer::kOk;
    return reporter.Show(StaleSignatureText(file), caption, buttons | mb::kIconWarning);
}

bool SignPublishedFile(const std::string& file, const Signing& signing, Reporter& reporter) {
    if (!signing.identity)
        return true;
    std::string message;
    if (sign::SignFile(file, *signing.identity, signing.options, message))
        return true;
    reporter.ShowErrorText(message);
    return false;
}

void WipeSecret(std::string& secret) {
    // Through a volatile pointer, so that the stores are not left out as
    // dead writes to memory about to be freed.
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

} // namespace orv::publish
