/*
 * Keeps the lists of enabled renderers, cameras and virtual cameras and turns them into one frame
 * per Render call. The constructor hooks Render on the world's Render phase; once the backend
 * accepts the frame, the pre-draw hooks run, BuildView gathers and sorts the draws of one camera
 * at a time, and the interface batches go last, before EndFrame. BuildView also notes the ids it
 * hands over, which become lastFrame(). The lists hold plain pointers, so a component has to
 * unregister before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item)
{
    // A second registration of the same pointer changes nothing, so a component is drawn once and
    // keeps its first place.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// std::remove shifts the kept pointers forward in their order, so registration order survives; an
// item that is not listed changes nothing.
template <class T>
void RemoveItem(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Queues from this number on are sorted by distance, lower ones are not.
constexpr int kFirstTransparentQueue = 2500;

// Opaque content keeps its registration order within a queue (stable, so frames do not flicker);
// see-through content is drawn farthest first so that it blends over what lies behind it.
void SortForDrawing(std::vector<DrawItem>& items)
{
    // The queue decides first. Items of queue 2000 stay as they came, while two of queue 3000 at
    // distances 4 and 9 are drawn 9 first, then 4.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= kFirstTransparentQueue) return a.distance > b.distance;
        return false;
    });
}

}  // namespace

RenderSystem::RenderSystem(World& world)
    : world_(world), backend_(std::make_unique<NullBackend>(Screen::width(), Screen::height()))
{
    // The callback holds this, so the id is kept for the destructor to take it off the world.
    systemId_ = world_.AddSystem(FramePhase::Render, [this] { Render(); });
}

RenderSystem::~RenderSystem()
{
    world_.RemoveSystem(systemId_);
}

std::unique_ptr<RenderBackend> RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend)
{
    // The null backend is built with the size of the one it replaces, so the target size does not
    // jump.
    if (!backend) backend = std::make_unique<NullBackend>(backend_->width(), backend_->height());
    std::swap(backend, backend_);
    return backend;
}

int RenderSystem::AddUiDrawer(UiDrawer drawer)
{
    // Ids count up from 1 and are not handed out again, so a late removal cannot hit a newer
    // drawer.
    const int id = nextUiDrawerId_++;
    uiDrawers_.emplace_back(id, std::move(drawer));
    return id;
}

void RenderSystem::RemoveUiDrawer(int id)
{
    uiDrawers_.erase(
        std::remove_if(uiDrawers_.begin(), uiDrawers_.end(), [id](const auto& d) { return d.first == id; }),
        uiDrawers_.end());
}

int RenderSystem::AddPreDrawHook(std::function<void()> hook)
{
    // The counter starts at 1, which leaves 0 free as the mark of a removed hook.
    const int id = nextPreDrawHookId_++;
    // Growing the list under a running hook would move that hook; new ones join after the walk.
    (runningHooks_ ? addedHooks_ : preDrawHooks_).emplace_back(id, std::move(hook));
    return id;
}

void RenderSystem::RemovePreDrawHook(int id)
{
    // Both lists are searched, since a hook added during the walk may be removed in the same walk.
    for (auto* list : {&preDrawHooks_, &addedHooks_})
        for (auto& [hookId, hook] : *list)
            if (hookId == id) hookId = 0;  // dropped after the walk in progress, if any
    // Erasing during the walk would destroy or shift the function being run; Render calls this
    // again with 0 once the walk is over.
    if (!runningHooks_)
        preDrawHooks_.erase(std::remove_if(preDrawHooks_.begin(), preDrawHooks_.end(),
                                           [](const auto& h) { return h.first == 0; }),
                            preDrawHooks_.end());
}

void RenderSystem::Register(Renderer& renderer)
{
    AddOnce(renderers_, &renderer);
}
void RenderSystem::Unregister(Renderer& renderer)
{
    RemoveItem(renderers_, &renderer);
}
void RenderSystem::Register(Camera& camera)
{
    AddOnce(cameras_, &camera);
}
void RenderSystem::Unregister(Camera& camera)
{
    RemoveItem(cameras_, &camera);
}
void RenderSystem::Register(VirtualCamera& camera)
{
    AddOnce(virtualCameras_, &camera);
}
void RenderSystem::Unregister(VirtualCamera& camera)
{
    RemoveItem(virtualCameras_, &camera);
}

// One pass keeps the best so far. With priorities 10, 20, 20 and serials 3, 1, 5 the second
// replaces the first, then the third wins the tie by its later serial.
VirtualCamera* RenderSystem::LiveVirtualCamera() const
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : virtualCameras_) {
        if (!best || camera->priority() > best->priority() ||
            (camera->priority() == best->priority() &&
             camera->activationSerial() > best->activationSerial())) {
            best = camera;
        }
    }
    return best;
}

void RenderSystem::BuildView(const Camera& camera, float aspect, CameraView& view, CameraRecord& record)
{
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.ProjectionMatrix(aspect);
    view.position = camera.transform().position();
    view.clearFlags = camera.clearFlags();
    view.background = camera.backgroundColor();
    view.time = static_cast<float>(world_.time().time);
    view.hasFocus = false;
    // Only a camera with the main tag gets a focus, and only while the live virtual camera follows
    // something; otherwise hasFocus stays false.
    if (camera.CompareTag(Camera::kMainCameraTag)) {
        if (const VirtualCamera* live = LiveVirtualCamera(); live && live->follow()) {
            view.hasFocus = true;
            view.focus = live->follow()->position();
        }
    }
    record.cameraId = camera.GetInstanceID();

    for (const Renderer* renderer : renderers_) {
        const int layer = renderer->gameObject().layer();
        if (!camera.Sees(layer)) continue;
        // Emptied for each renderer but kept as a member, so its memory is reused.
        scratch_.clear();
        renderer->CollectDraws(scratch_);
        auto& target = layer == Camera::kAlwaysOnTopLayer ? view.overlayItems : view.items;
        for (DrawItem& item : scratch_) {
            // The material is read without a null check, so CollectDraws has to set it. Column 3
            // of the model matrix is its translation, so the distance runs to the object's origin,
            // not to its nearest surface.
            item.queue = item.material->resolvedRenderQueue();
            item.distance = glm::distance(view.position, Vector3(item.model[3]));
            target.push_back(item);
        }
    }
    SortForDrawing(view.items);
    SortForDrawing(view.overlayItems);
    // Copied after sorting, so that the record lists the ids in drawing order.
    for (const DrawItem& item : view.items) record.mainPass.push_back(item.rendererId);
    for (const DrawItem& item : view.overlayItems) record.overlayPass.push_back(item.rendererId);
}

void RenderSystem::Render()
{
    // Reset before the early returns, so a refused or unwanted frame leaves a record with just its
    // number.
    lastFrame_ = FrameRecord{};
    lastFrame_.frame = world_.time().frameCount;
    if (followScreen_ && (backend_->width() != Screen::width() || backend_->height() != Screen::height())) {
        backend_->Resize(Screen::width(), Screen::height());
    }
    if (!backend_->BeginFrame()) return;
    // Hooks may come and go while they run: removed ones are skipped and dropped afterwards, added
    // ones wait for the next frame. Walking by index keeps the frame free of copies.
    runningHooks_ = true;
    for (size_t i = 0, n = preDrawHooks_.size(); i < n; ++i) {
        if (preDrawHooks_[i].first != 0) preDrawHooks_[i].second();
    }
    runningHooks_ = false;
    // Sweeps out the hooks marked with 0 during the walk.
    RemovePreDrawHook(0);
    for (auto& added : addedHooks_)
        if (added.first != 0) preDrawHooks_.push_back(std::move(added));
    addedHooks_.clear();
    // Layouts need no drawing to settle: canvases settle theirs at the start of every frame and on
    // every read, so a frame nobody looks at is just begun and ended.
    if (!backend_->WantsFrames()) {
        backend_->EndFrame();
        return;
    }

    // Sorted in a copy, because cameras() promises the order of enabling; that order also settles
    // equal depths.
    std::vector<Camera*> ordered = cameras_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // A height of 0 counts as 1 to keep the division finite.
    const float aspect =
        static_cast<float>(backend_->width()) / static_cast<float>(std::max(backend_->height(), 1));
    for (const Camera* camera : ordered) {
        CameraView view;
        CameraRecord record;
        BuildView(*camera, aspect, view, record);
        backend_->DrawCamera(view, light_);
        lastFrame_.cameras.push_back(std::move(record));
    }

    std::vector<UiBatch> batches;
    // A drawer may remove itself while it runs; walk a copy.
    const auto drawers = uiDrawers_;
    for (const auto& [id, drawer] : drawers) drawer(batches, backend_->width(), backend_->height());
    // Comes after the drawers, so the canvases are painted over their batches.
    ui_.Build(world_, batches, backend_->width(), backend_->height());
    lastFrame_.uiBatches = batches.size();
    backend_->DrawUi(batches);
    backend_->EndFrame();
}

}  // namespace engine
