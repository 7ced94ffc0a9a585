func (p *P) Len(a, b int, c string) int {
	for i := 0; i < 10; i++ {
		if x, ok := m[k]; ok {
			return f()
		} else if y {
			v := -(-1)
		} else {
			a, b := f()
		}
	}
	for e := l.Front(); e != nil; e = e.Next() {
		g(e)
	}
	for k, v := range *p {
	}
	switch {
	default:
		x++
	case 1, 2:
		f()
	}
	g := func() { $1 }
	return -1.5, &T{a: 1}, []int{1, 2}, x[:], x[a:b], map[string]int{"a": 1}, make([]byte, 4)
}

func init() {}
func (T) m() {}
