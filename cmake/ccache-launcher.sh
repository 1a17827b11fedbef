#!/bin/sh
# Compiler launcher: runs a compile through ccache, whose path comes first.
#
# ccache caches compilations that use a precompiled header only when told to be
# sloppy about the macros and time stamps the header leaves behind.
#
# The compile that makes a precompiled header needs two precautions, or ccache
# can hand a tree a header precompiled from another tree's headers:
# - The old precompiled header is removed first. Left beside the header list,
#   ccache takes it for one this compile uses, and keys the result on the old
#   header's bytes instead of on the headers read: two trees that got the same
#   old header from the cache and then changed their headers apart would get
#   each other's new one.
# - Depend mode: the headers are hashed from the compiler's own list once it
#   has compiled, and a header changed after the compile began keeps the result
#   out of the cache, so a tree changed under a running build (a rebase, a
#   checkout) cannot store a header precompiled from other headers.
# - A namespace of their own: entries stored without these precautions are
#   never looked up again.
ccache=$1
shift
export CCACHE_SLOPPINESS=pch_defines,time_macros
case " $* " in
*" -x c++-header "*)
  previous=
  for arg in "$@"; do
    if [ "$previous" = -o ]; then
      rm -f "$arg"
    fi
    previous=$arg
  done
  export CCACHE_DEPEND=1 CCACHE_NAMESPACE=precompiled-header
  ;;
esac
exec "$ccache" "$@"
