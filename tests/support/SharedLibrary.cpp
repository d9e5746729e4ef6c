// The shared object the tests and benchmarks link takes all its code from the
// program's static libraries; a target needs at least one source of its own.
namespace vk::test {
int sharedLibraryMarker() { return 0; }
}
