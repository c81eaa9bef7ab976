# Sourced by the scripts that build libraries from Debian's source packages
# (windows/build-deps, web/build-deps): a private apt that fetches them, and
# the logged build steps. Before sourcing, set `work` (the folder for apt's
# state, the sources and the logs) and `label` (how messages begin).

# The lines of a list file, comments and blank lines left out.
list_lines() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1"; }

log() { echo "$work/logs/$1.log"; }

# Runs a build step with its output in the named log; on failure, shows the
# log's end and stops with one line naming the step.
step() {
  local name=$1
  shift
  if ! "$@" >>"$(log "$name")" 2>&1; then
    tail -n 30 "$(log "$name")" >&2
    echo "$label: $name failed; the whole log is $(log "$name")" >&2
    exit 1
  fi
}

# fetch_sources PIN...: each pin "NAME VERSION" is a Debian source package,
# downloaded into $work/src through a private apt and unpacked there with
# Debian's patches applied; source_dir[NAME] is then its folder.
#
# The private apt reads the source indexes of the machine's own Debian
# archive, with its state in $work, so that the machine's apt configuration
# is never touched. The index is verified against the archive's signing
# key; apt-get source then checks every file it downloads against the
# index's hashes, and dpkg-source checks them against the .dsc.
declare -A source_dir
fetch_sources() {
  local apt_dir=$work/apt file pin name version upstream
  mkdir -p "$work/logs" "$work/src" "$apt_dir/sources.list.d" \
    "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -e $file ]] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -e $file ]] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt_dir/sources.list.d/${file##*/}"
  done
  cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::Etc::SourceList "/dev/null";
Dir::State "$apt_dir/state";
Dir::Cache "$apt_dir/cache";
Debug::NoLocking "true";
CONF
  # As root, apt downloads as the _apt user, who cannot write in $work.
  ((EUID != 0)) || echo 'APT::Sandbox::User "root";' >>"$apt_dir/apt.conf"

  echo "$label: fetching $# Debian source packages"
  local specs=()
  for pin in "$@"; do specs+=("${pin% *}=${pin#* }"); done
  APT_CONFIG=$apt_dir/apt.conf step apt apt-get update
  (cd "$work/src" && APT_CONFIG=$apt_dir/apt.conf step apt \
    apt-get source --download-only "${specs[@]}")
  for pin in "$@"; do
    name=${pin% *} version=${pin#* }
    upstream=${version%-*}
    upstream=${upstream#*:}
    (cd "$work/src" && step "$name" dpkg-source -x "${name}_${version#*:}.dsc")
    source_dir[$name]=$work/src/$name-$upstream
  done
}
