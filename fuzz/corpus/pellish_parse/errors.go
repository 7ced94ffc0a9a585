func f() {
	x := ;
	a ! b
	~x
	import "a\q"
	for k = range x {}
	const (
		A
	)
