# Sourced by the build scripts: how they use ccache, all set here so that no
# ccache configuration of the machine matters. A checkout anywhere beside this
# one (another work tree, a fresh clone for CI) finds the objects this one
# compiled: paths below the checkouts' common parent are hashed relative to
# the build folder, and the build folder itself is not hashed. Without ccache
# the build scripts compile everything themselves.
export CCACHE_DIR="${CCACHE_DIR:-${HOME:-$(cd ~ && pwd)}/.cache/vyx-ccache}"
CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The hash comes from the compiler's own list of included files: no second
# preprocessor run on a miss, and it works with the precompiled headers.
export CCACHE_DEPEND=1
# GCC's precompiled headers differ from build to build: ccache hashes the
# checksum of their text beside them instead (cmake/VyxSubsystem.cmake).
export CCACHE_PCH_EXTSUM=1
