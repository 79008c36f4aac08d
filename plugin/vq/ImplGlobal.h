#pragma once
// The base of the plug-in's one process-wide object: the module paths.
namespace vq::core {

class ImplGlobal {
public:
    ImplGlobal();
    virtual ~ImplGlobal() = default;
    ImplGlobal(const ImplGlobal&) = delete;
    ImplGlobal& operator=(const ImplGlobal&) = delete;

    virtual int Init() = 0;
    virtual int Uninit() = 0;

    bool initialised = false;
    char moduleName[250] = {};
    char moduleFolder[260] = {};  // the host's folder, ending in "/"
    char dataFolder[260] = {};    // moduleFolder + moduleName + "/"
};

}  // namespace vq::core
