package main

import (
	"fmt"
	str "strings"
)

const (
	A = iota
	B
	C, D = 5, iota
)

var x, y = m[k]

type P struct {
	x, y int
	f    func(a, b int) error
}

type I interface {
	M(a ...int) (bool, error)
}
