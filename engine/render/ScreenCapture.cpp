/*
 * Queues picture requests and answers them in one of two ways: Deliver gives a drawn frame to all
 * that wait, while EndFrame ages them and answers the overdue ones from the source.
 */
#include "engine/render/ScreenCapture.h"

namespace Tolvane::Engine::Render {

void ScreenCapture::Request(Callback callback) {
    m_pending.push_back({std::move(callback), 0});
}

void ScreenCapture::Deliver(const Image& frame) {
    // Taken out first: a callback may ask for another picture (of a later frame).
    std::vector<Pending> answered;
    answered.swap(m_pending);
    for (Pending& request : answered) {
        if (request.callback) {
            request.callback(frame);
        }
    }
}

void ScreenCapture::EndFrame() {
    std::vector<Pending> overdue;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // A new request passes its first EndFrame with the count raised to 1 and is overdue at the
        // second.
        if (it->framesWaited >= 1) {
            overdue.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it->framesWaited;
            ++it;
        }
    }
    if (overdue.empty()) {
        return;
    }
    // Fetched once and shared by all overdue requests; stays empty without a source.
    std::optional<Image> picture;
    if (m_source) {
        picture = m_source();
    }
    for (Pending& request : overdue) {
        if (request.callback) {
            request.callback(picture);
        }
    }
}

} // namespace Tolvane::Engine::Render
