#!/usr/bin/env bash
# The release of the delivered data (data/RELEASE): a database of an older release
# is brought up to date at start, so the release must rise with every change of
# what a database holds (data/schema/*.sql, data/rows/*.tsv).
#
#   tools/data-release.sh          raise the release when data/ changed, rewrite the digest
#   tools/data-release.sh --check  fail when data/ changed and the release did not
#
# After a merge or rebase that conflicts in data/RELEASE, run it again: it takes
# the higher release of both sides and raises it.
set -euo pipefail
export LC_ALL=C

dados="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)"
arquivo="$dados/RELEASE"

digest() {
    cd "$dados"
    for f in schema/*.sql rows/*.tsv; do
        printf '%s\0' "$f"
        cat -- "$f"
        printf '\0'
    done | sha256sum | cut -d' ' -f1
}

atual="$(digest)"
guardado=""
release=0
conflito=0
if [[ -f "$arquivo" ]]; then
    grep -qE '^(<<<<<<<|=======|>>>>>>>)' "$arquivo" && conflito=1
    release="$(awk '$1 == "release" && $2 ~ /^[0-9]+$/ { if ($2 > m) m = $2 } END { print m + 0 }' "$arquivo")"
    guardado="$(awk '$1 == "digest" { print $2 }' "$arquivo")"
fi

if [[ $conflito == 0 && "$guardado" == "$atual" ]]; then
    [[ "${1:-}" == --check ]] || echo "data release $release is current: nothing to do"
    exit 0
fi

if [[ "${1:-}" == --check && $conflito == 1 ]]; then
    echo "data/RELEASE holds a merge conflict. Run:  tools/data-release.sh  (it takes the higher release and raises it), then git add data/RELEASE" >&2
    exit 1
fi
if [[ "${1:-}" == --check ]]; then
    cat >&2 <<EOF
data/ changed but its release did not (data/RELEASE: release $release, digest ${guardado:-none};
data/schema and data/rows now give digest $atual).
Run:  tools/data-release.sh
and commit data/RELEASE with your change to data/.
EOF
    exit 1
fi

novo=$((release + 1))
temporario="$(mktemp "$dados/.RELEASE.XXXXXX")"
cat > "$temporario" <<EOF
# The release of the delivered data and the digest of data/schema and data/rows.
# Never edit by hand: run tools/data-release.sh after every change of data/.
release	$novo
digest	$atual
EOF
chmod 644 "$temporario"
mv "$temporario" "$arquivo"
echo "data release raised to $novo: commit data/RELEASE with your change"
